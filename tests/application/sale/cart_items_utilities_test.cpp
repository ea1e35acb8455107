/*
 * Checks the sums drawn from a cart: what each coupon is worth, their total, the points, and the
 * renumbering of coupon links. Two tables of carts go through couponValues, the second also
 * through finalBill and the points. A coupon's value depends on the others on the same product, so
 * the whole cart is passed in with the row. In the tables coupons are given the link 0, which
 * renumbered replaces with the position of the next product row below.
 */
#include "application/sale/cart_items_utilities.h"

#include <vector>

#include <gtest/gtest.h>

#include "application/sale/coupon_cart_fixtures.h"
#include "domain/pricing/cart_item_price.h"

namespace pos {
namespace {

using namespace pos::testing;

// What check-out bills: the total before tax and coupons, both taxes, less
// the coupons.
int64_t finalBill(const Cart& cart) {
    return CartItemPrice::getTotalBill(cart) + CartItemPrice::getTax8Value(cart) + CartItemPrice::getTax10Value(cart) -
           CartItemsUtilities::getTotalCouponValue(cart);
}

// Values come in cart order, top row first, which is the reverse of nearness: the last value of a
// product belongs to the coupon nearest to it.
std::vector<int64_t> couponValues(const Cart& cart) {
    std::vector<int64_t> values;
    for (const auto& row : cart) {
        if (row->isCoupon()) values.push_back(CartItemsUtilities::getDiscountValueWithCouponCartItem2(*row, cart));
    }
    return values;
}

struct ValueCase {
    const char* name;
    Cart cart;
    std::vector<int64_t> values;  // of the coupon rows, top first
};

TEST(CartItemsUtilities, CouponValuesDependOnKindAndNearness) {
    // Percentages act first, then amounts, and within each kind the coupon nearest the product
    // goes first. With 200 yen, 900 yen and 50 % above a product at 1,000, the 50 % takes 500, the
    // 900 takes the 500 left and the 200 gets 0.
    const std::vector<ValueCase> cases = {
        {"10 % of 1,980", renumbered({on(0, pct("p10", 10)), plain(item("A", 1980))}), {198}},
        {"15 % of 1,990 is 298.5, half up", renumbered({on(0, pct("p15", 15)), plain(item("A", 1990))}), {299}},
        {"the fraction of a percentage is dropped",
         renumbered({on(0, pct("p15", 15.9)), plain(item("A", 1000))}),
         {150}},
        {"20 % nearest acts first, 10 % on what is left",
         renumbered({on(0, pct("p10", 10)), on(0, pct("p20", 20)), plain(item("A", 1000))}),
         {80, 200}},
        {"an amount larger than the price takes the price",
         renumbered({on(0, yen("y500", 500)), plain(item("A", 300))}),
         {300}},
        {"a percentage anywhere acts before an amount",
         renumbered({on(0, pct("p10", 10)), on(0, yen("y500", 500)), plain(item("A", 1000))}),
         {100, 500}},
        {"the nearer amount acts first, the farther takes the rest",
         renumbered({on(0, yen("y500", 500)), on(0, yen("y700", 700)), plain(item("A", 1000))}),
         {300, 700}},
        {"an amount with nothing left is worth 0",
         renumbered({on(0, yen("y200", 200)), on(0, yen("y900", 900)), on(0, pct("p50", 50)), plain(item("A", 1000))}),
         {0, 500, 500}},
        {"quantity does not multiply a coupon", renumbered({on(0, pct("p10", 10)), plain(item("A", 1000), 3)}), {100}},
        {"a negotiated row is valued at its negotiated price",
         renumbered({on(0, pct("p10", 10)), strategy(800, item("A", 1000))}),
         {80}},
        {"coupons of other rows do not interfere",
         renumbered({on(0, pct("p50", 50)), plain(item("A", 1000)), on(0, yen("y100", 100)), plain(item("B", 400))}),
         {500, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(couponValues(c.cart), c.values) << describe(c.cart);
    }
}

TEST(CartItemsUtilities, CouponPointingAtNoRowIsWorthNothing) {
    const auto p10 = pct("p10", 10);
    // Built by hand, since renumbered would replace the links under test: 7 lies past the three
    // rows and -1 before the first.
    const Cart cart = {plain(item("A", 1000))->copyWith({.id = 0}),
                       std::make_shared<const CouponCartItemDto>(7, p10, CartItemValues{.idRM = 1}),
                       std::make_shared<const CouponCartItemDto>(-1, p10, CartItemValues{.idRM = 2})};
    EXPECT_EQ(CartItemsUtilities::getDiscountValueWithCouponCartItem2(*cart[1], cart), 0);
    EXPECT_EQ(CartItemsUtilities::getDiscountValueWithCouponCartItem2(*cart[2], cart), 0);
    EXPECT_EQ(CartItemsUtilities::getTotalCouponValue(cart), 0);
    EXPECT_EQ(CartItemsUtilities::getDiscountValueWithCouponCartItem2(*cart[0], cart), 0) << "not a coupon row";
}

// The coupons of a row are together worth at most one unit after the
// cashier's price change, so nothing is billed below zero.
TEST(CartItemsUtilities, CouponsOfARowNeverExceedOneUnitAfterTheStaffDiscount) {
    struct CapCase {
        const char* name;
        Cart cart;
        std::vector<int64_t> values;
        int64_t finalBill, points;
    };
    // Values are first worked out on the price before the change and then cut to the changed unit.
    // With 1,000 lowered to 500, 10 % is worth 100, not 50, and the 450-yen coupon acting last
    // keeps only 400. When 400 is raised to 600, a 500-yen coupon is worth 400, since the old
    // price still limits it.
    const std::vector<CapCase> cases = {
        {"600 yen changed to 420 with a 500-yen coupon",
         renumbered({on(0, yen("y500", 500)), changed(item("A", 600), 180)}),
         {420},
         0,
         0},
        {"the coupon acting last takes the cut",
         renumbered({on(0, yen("y450", 450)), on(0, pct("p10", 10)), changed(item("A", 1000), 500)}),
         {400, 100},
         5,
         0},
        {"of two amounts the farther takes the cut",
         renumbered({on(0, yen("y300", 300)), on(0, yen("y400", 400)), changed(item("A", 1000), 500)}),
         {100, 400},
         0,
         0},
        {"other units of the row are still billed",
         renumbered({on(0, yen("y500", 500)), changed(item("A", 600), 180, 3)}),
         {420},
         924,
         8},
        {"a raised price raises the limit",
         renumbered({on(0, yen("y500", 500)), changed(item("A", 400), -200)}),
         {400},
         210,
         2},
        {"untouched when below the limit",
         renumbered({on(0, yen("y100", 100)), plain(item("A", 600), 2)}),
         {100},
         1210,
         11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(couponValues(c.cart), c.values);
        // In the case of three units at 420 the total is 1,260; less a coupon of 420 that leaves
        // 840, and 84 tax gives 924. Points count the 840 without tax, so 8.
        EXPECT_EQ(finalBill(c.cart), c.finalBill);
        EXPECT_EQ(CartItemsUtilities::getTotalPoint(c.cart), c.points);
    }
}

TEST(CartItemsUtilities, TotalsAddEveryCouponAndCountFullHundreds) {
    // The 10 % coupon takes 50 from one unit of B, not 100 from its two.
    const Cart cart = renumbered({on(0, yen("y100", 100)), plain(item("A", 1599)), on(0, pct("p10", 10)),
                                  on(0, yen("y50", 50)), plain(item("B", 500), 2), plain(item("C", 0))});
    EXPECT_EQ(CartItemsUtilities::getTotalCouponValue(cart), 100 + 50 + 50);
    // 2,599 yen before coupons, 2,399 after.
    EXPECT_EQ(CartItemsUtilities::getTotalPoint(cart), 23);

    const Cart justBelow = renumbered({on(0, yen("y100", 100)), plain(item("A", 2099))});
    EXPECT_EQ(CartItemsUtilities::getTotalPoint(justBelow), 19) << "1,999 yen after coupons";
    EXPECT_EQ(CartItemsUtilities::getTotalPoint({}), 0);
}

TEST(CartItemsUtilities, CouponRowsAreListedInCartOrderAndRenumberingRelinksByPosition) {
    // Not renumbered, so every coupon points at 0, which is a coupon row itself.
    const Cart cart = {on(0, yen("y1", 1)), plain(item("A", 100)), on(0, pct("p2", 2)), on(0, yen("y3", 3)),
                       plain(item("B", 100))};
    EXPECT_EQ(describe(CartItemsUtilities::getAllCouponItemInCart(cart)), "y1>0 p2>0 y3>0");
    // Each coupon gets the position of the next product row below it: y1 gets 1, while p2 and y3
    // both get 4.
    EXPECT_EQ(describe(CartItemsUtilities::rematchIndexWithId(cart)), "y1>1 A p2>4 y3>4 B");
    EXPECT_EQ(describe(cart), "y1>0 A p2>0 y3>0 B") << "the given cart is kept";
}

}  // namespace
}  // namespace pos
