/*
 * Prices whole carts through CartItemPrice and compares taxes, per-rate bills, totals and coupon
 * values with fixed figures. A table of small carts covers rounding, coupon order, negotiated
 * prices and staff discounts; a larger generated cart checks the one-pass coupon values against a
 * row-by-row calculation. Further tests cover the final bill, the lookup of related rows and
 * single-row amounts. Coupons are found by row id, so a cart is numbered before pricing, except
 * where the absent id is the point.
 */
#include "domain/pricing/cart_item_price.h"

#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "domain/core/null_value_error.h"
#include "domain/pricing/cart_fixtures.h"
#include "domain/pricing/money_rounding.h"
#include "domain/pricing/sort_coupons.h"

namespace pos {
namespace {

using namespace pos::testing;

// Coupons act on a single unit: 10 % off a 1000 yen row leaves unitAfterCoupons at 900 and
// couponValue at 100, whether the quantity is one or three. The unit keeps two decimals, while the
// coupon value is whole yen.
struct RowExpectation {
    double unitAfterCoupons;
    int64_t couponValue;
};

// The bills per rate include tax and coupons; totalBill includes neither, but does count rows at 0
// %. totalQuantity sums the units of product rows and leaves coupon rows out.
struct CartCase {
    const char* name;
    Cart cart;
    int64_t tax8, tax10, bill8, bill10, totalBill, totalQuantity;
    std::map<size_t, RowExpectation> rows;  // by position of a product row
};

// The sale's final bill as check-out forms it: total + both taxes less the
// coupon values of the rows.
int64_t finalBill(const Cart& cart) {
    // Each row's value is already whole yen when it is added. For 335 yen with 10 % off the sum is
    // 335 + 30 - 34 = 331, although the 10 % bill is 332.
    int64_t coupons = 0;
    for (const auto& row : cart) {
        if (!row->isCoupon()) coupons += CartItemPrice::getCouponValueOnCartItemRoundedValue(cart, *row);
    }
    return CartItemPrice::getTotalBill(cart) + CartItemPrice::getTax8Value(cart) + CartItemPrice::getTax10Value(cart) -
           coupons;
}

std::vector<CartCase> cartCases() {
    // A negotiated row can have two unit prices. With 800 agreed and a staff discount of 100, the
    // unit that takes the coupons starts from 800 and each further unit costs 700, so two units
    // come to 1500 and the tax to 150. The coupon value starts from the lowered price: 10 % of 700
    // is 70, while the unit becomes 720. A negative staff discount has no effect here, but raises
    // a changed-price row from 1000 to 1200.
    return {
        {"empty cart", numbered({}), 0, 0, 0, 0, 0, 0, {}},
        {"10 % coupon on two units at 10 %, one unit at 8 %",
         numbered({couponFor(1, percent(10)), plain(product(1000, 10), 2), plain(product(500, 8))}),
         40,
         190,
         540,
         2090,
         2500,
         3,
         {{1, {900.0, 100}}, {2, {500.0, 0}}}},
        {"999 yen at 8 %: 79.92 rounds up",
         numbered({plain(product(999, 8))}),
         80,
         0,
         1079,
         0,
         999,
         1,
         {{0, {999.0, 0}}}},
        {"two rows of 1006 yen at 8 %: the sum is rounded once",
         numbered({plain(product(1006, 8)), plain(product(1006, 8))}),
         161,
         0,
         2173,
         0,
         2012,
         2,
         {}},
        {"100 yen, then 10 %: the unit follows cart order, the value puts percentages first",
         numbered({couponFor(2, yenOff(100)), couponFor(2, percent(10)), plain(product(1000, 10))}),
         0,
         81,
         0,
         891,
         1000,
         1,
         {{2, {810.0, 200}}}},
        {"10 %, then 100 yen",
         numbered({couponFor(2, percent(10)), couponFor(2, yenOff(100)), plain(product(1000, 10))}),
         0,
         80,
         0,
         880,
         1000,
         1,
         {{2, {800.0, 200}}}},
        {"a coupon worth more than its product",
         numbered({couponFor(1, yenOff(150)), plain(product(100, 10))}),
         0,
         0,
         0,
         0,
         100,
         1,
         {{1, {0.0, 150}}}},
        {"a coupon reduces one unit of three",
         numbered({couponFor(1, percent(10)), plain(product(1000, 10), 3)}),
         0,
         290,
         0,
         3190,
         3000,
         3,
         {{1, {900.0, 100}}}},
        {"0 % counts in the total and the items only",
         numbered({plain(product(500, 0), 2), plain(product(200, 8))}),
         16,
         0,
         216,
         0,
         1200,
         3,
         {}},
        {"negotiated 800 with a staff discount: the unit after coupons ignores it, the other units do not",
         numbered({strategy(800, product(1000, 10), 2, 100)}),
         0,
         150,
         0,
         1650,
         1600,
         2,
         {{0, {800.0, 0}}}},
        {"negotiated 800, staff discount 100 and a 10 % coupon",
         numbered({couponFor(1, percent(10)), strategy(800, product(1000, 10), 1, 100)}),
         0,
         72,
         0,
         792,
         800,
         1,
         {{1, {720.0, 70}}}},
        {"negotiated 800 with a raised price: the raise is ignored",
         numbered({strategy(800, product(1000, 10), 2, -50)}),
         0,
         160,
         0,
         1760,
         1600,
         2,
         {{0, {800.0, 0}}}},
        {"price raised by the cashier",
         numbered({changed(product(1000, 10), -200)}),
         0,
         120,
         0,
         1320,
         1200,
         1,
         {{0, {1200.0, 0}}}},
        {"price lowered by the cashier, with a coupon",
         numbered({couponFor(1, yenOff(100)), changed(product(1000, 8), 200, 2)}),
         120,
         0,
         1620,
         0,
         1600,
         2,
         {{1, {700.0, 100}}}},
        {"a unit that ends in half a yen",
         numbered({couponFor(1, percent(10)), plain(product(335, 10))}),
         0,
         30,
         0,
         332,
         335,
         1,
         {{1, {301.5, 34}}}},
        {"an exact tie at the third decimal rounds away from zero",
         numbered({couponFor(1, yenOff(100.375)), plain(product(1000, 10))}),
         0,
         90,
         0,
         990,
         1000,
         1,
         {{1, {899.63, 100}}}},
        {"a 9.9 % coupon acts as 9 %",
         numbered({couponFor(1, percent(9.9)), plain(product(1000, 8))}),
         73,
         0,
         983,
         0,
         1000,
         1,
         {{1, {910.0, 90}}}},
        {"both rates, coupons on both",
         numbered({couponFor(1, percent(20)), plain(product(298, 8), 2), couponFor(3, yenOff(50)),
                   plain(product(1980, 10))}),
         43,
         193,
         579,
         2123,
         2576,
         3,
         {{1, {238.4, 60}}, {3, {1930.0, 50}}}},
    };
}

TEST(CartItemPrice, PricesEachCart) {
    for (const auto& c : cartCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CartItemPrice::getTax8Value(c.cart), c.tax8);
        EXPECT_EQ(CartItemPrice::getTax10Value(c.cart), c.tax10);
        EXPECT_EQ(CartItemPrice::getBillForProductsWithTax8Value(c.cart), c.bill8);
        EXPECT_EQ(CartItemPrice::getBillForProductsWithTax10Value(c.cart), c.bill10);
        EXPECT_EQ(CartItemPrice::getTotalBill(c.cart), c.totalBill);
        EXPECT_EQ(CartItemPrice::getTotalQuantity(c.cart), c.totalQuantity);
        const auto everyRow = CartItemPrice::getCouponValueOnEveryCartItemRoundedValue(c.cart);
        for (const auto& [position, row] : c.rows) {
            SCOPED_TRACE(position);
            const auto& item = *c.cart.at(position);
            // The doubles are compared exactly, so the unit must arrive already rounded to two
            // decimals: 1000 - 100.375 = 899.625 has to come back as 899.63.
            EXPECT_EQ(CartItemPrice::getPriceAfterCouponDiscountAndStaffDiscount(c.cart, item), row.unitAfterCoupons);
            EXPECT_EQ(CartItemPrice::getCouponValueOnCartItemRoundedValue(c.cart, item), row.couponValue);
            EXPECT_EQ(everyRow.at(position), row.couponValue);
        }
    }
}

// Coupons anywhere in the cart, several to a row in mixed kinds, some for
// positions no row has: the one-pass values of every row are the values of
// the row's own coupon list, row by row.
TEST(CartItemPrice, EveryRowsCouponValueInOnePassIsEachRowsOwn) {
    std::vector<CartItem> rows;
    for (int i = 0; i < 120; ++i) {
        const int64_t price = 98 + (i * 37) % 2000;
        if (i % 5 == 0) {
            rows.push_back(strategy(price - 10, product(price, i % 3 == 0 ? 8 : 10), 1 + i % 3));
        } else if (i % 7 == 0) {
            // The change goes both ways: row 7 is lowered by 13 yen, row 28 is raised by 8.
            rows.push_back(changed(product(price, 10), 20 - i % 40, 2));
        } else {
            rows.push_back(plain(product(price, i % 3 == 0 ? 8 : 10), 1 + i % 4));
        }
    }
    // Coupon rows for positions spread over the cart (and past its end), at its end.
    for (int i = 0; i < 90; ++i) {
        // Products fill positions 0 to 119 and coupons 120 to 209. Targets go beyond both, so some
        // coupons point to a product, some to another coupon row and some past the end, such as
        // 212 for i = 4.
        const int64_t target = (i * 53) % 230;
        const auto discount = i % 3 == 0 ? percent(5 + i % 30) : yenOff(10.0 * (i % 7) + 0.5 * (i % 2));
        rows.push_back(couponFor(target, discount));
    }
    Cart cart(rows.begin(), rows.end());
    // `numbered` takes an initializer list, so a cart built at run time is numbered here, before
    // any lookup by id.
    for (size_t i = 0; i < cart.size(); ++i) cart[i] = cart[i]->copyWith({.id = static_cast<int64_t>(i)});

    const auto everyRow = CartItemPrice::getCouponValueOnEveryCartItemRoundedValue(cart);
    ASSERT_EQ(everyRow.size(), cart.size());
    for (size_t i = 0; i < cart.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& row = *cart[i];
        // The reference value: collect the coupons linked to this row, total them unrounded, then
        // round once. Coupon rows go through the same check, as they too have an entry in the
        // result.
        CouponList own;
        for (const auto& c : CartItemPrice::getAllCouponCartItemByProductItemInCart(cart, row)) {
            own.push_back(c->asCouponCartItem()->coupon());
        }
        const auto expected = MoneyRounding::halfUp(SortCoupons::getTotalCouponDiscountIncludeStaffDiscount(own, row));
        EXPECT_EQ(everyRow[i], expected);
        EXPECT_EQ(CartItemPrice::getCouponValueOnCartItemRoundedValue(cart, row), expected);
        EXPECT_EQ(CartItemPrice::getPriceAfterCouponDiscountAndStaffDiscount(cart, row),
                  SortCoupons::getPriceAfterCouponDiscountAndStaffDiscount(own, row));
    }
}

// The per-rate bills price the coupons into the unit; the final bill takes
// the coupon values off the total. Where they differ, both are kept as they
// are: the receipt shows both.
TEST(CartItemPrice, PerRateBillsAndTheFinalBillMayDisagree) {
    struct Case {
        const char* name;
        Cart cart;
        int64_t perRateBills;
        int64_t finalBill;
    };
    // In the first case both ways give 2630: 540 + 2090 per rate, and 2500 + 40 + 190 - 100 from
    // the total. With 100 yen before 10 %, the unit is (1000 - 100) x 0.9 = 810 and the bill 891,
    // but the coupon value is 200, so the final bill is 1000 + 81 - 200 = 881. An oversized coupon
    // stops the unit at 0 yet keeps its full value of 150, hence -50.
    const Case cases[] = {
        {"agree", numbered({couponFor(1, percent(10)), plain(product(1000, 10), 2), plain(product(500, 8))}), 2630,
         2630},
        {"amount before percentage",
         numbered({couponFor(2, yenOff(100)), couponFor(2, percent(10)), plain(product(1000, 10))}), 891, 881},
        {"half a yen rounded twice", numbered({couponFor(1, percent(10)), plain(product(335, 10))}), 332, 331},
        {"coupon larger than the product", numbered({couponFor(1, yenOff(150)), plain(product(100, 10))}), 0, -50},
        {"negotiated price with a staff discount", numbered({strategy(800, product(1000, 10), 2, 100)}), 1650, 1750},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CartItemPrice::getBillForProductsWithTax8Value(c.cart) +
                      CartItemPrice::getBillForProductsWithTax10Value(c.cart),
                  c.perRateBills);
        EXPECT_EQ(finalBill(c.cart), c.finalBill);
    }
}

TEST(CartItemPrice, CouponsOfARowAreItsCouponRowsInCartOrder) {
    const auto first = percent(10);
    const auto second = yenOff(100);
    const auto stray = percent(50);
    const Cart cart = numbered({couponFor(2, first), couponFor(2, second), plain(product(1000, 10)),
                                couponFor(9, stray), strategy(700, product(900, 8, "A")), plain(product(900, 8, "A")),
                                strategy(650, product(900, 8, "A"))});

    const auto coupons = CartItemPrice::getAllCouponCartItemByProductItemInCart(cart, *cart[2]);
    ASSERT_EQ(coupons.size(), 2u);
    EXPECT_EQ(coupons[0]->asCouponCartItem()->coupon(), first);
    EXPECT_EQ(coupons[1]->asCouponCartItem()->coupon(), second);
    EXPECT_TRUE(CartItemPrice::getAllCouponCartItemByCartIndex(cart, 4).empty());
    // This cart has seven rows, yet the coupon is found: the lookup matches the link and does not
    // require a row with that id.
    EXPECT_EQ(CartItemPrice::getAllCouponCartItemByCartIndex(cart, 9).size(), 1u);

    // The search starts from the plain row. Each row holds a separately built product with code A,
    // so the match cannot depend on the product being the same object.
    const auto sameProduct = CartItemPrice::getAllStrategyCartItemByProductItemInCart(cart, *cart[5]);
    ASSERT_EQ(sameProduct.size(), 2u);
    EXPECT_EQ(sameProduct[0], cart[4]);
    EXPECT_EQ(sameProduct[1], cart[6]);
}

TEST(CartItemPrice, ARowWithoutIdCannotFindItsCoupons) {
    const CartItem unnumbered =
        std::make_shared<const CartItemDto>(product(1000, 10), CartItemValues{.idRM = std::nullopt});
    const Cart cart{unnumbered};
    EXPECT_THROW(CartItemPrice::getPriceAfterCouponDiscountAndStaffDiscount(cart, *unnumbered), NullValueError);
    EXPECT_THROW(CartItemPrice::getTax10Value(cart), NullValueError);
    // Rules that do not look up coupons still answer.
    EXPECT_EQ(CartItemPrice::getTotalBill(cart), 1000);
    // The only row is at 10 %, so the 8 % tax is answered without needing its coupons or its id.
    EXPECT_EQ(CartItemPrice::getTax8Value(cart), 0);
}

TEST(CartItemPrice, SingleRowAmountsLeaveCouponsOutAndStayUnrounded) {
    struct Case {
        const char* name;
        CartItem row;
        double tax;
        double beforeTax;
    };
    // The staff discount counts for a changed price, (1000 - 200) x 2 = 1600, but not for a
    // negotiated one, where both units stay at 800. Expressions such as 0.08 * 999.0 stay
    // unevaluated in the table because the comparison is exact, and the computed double need not
    // equal the literal 79.92.
    const Case cases[] = {
        {"plain, two units", plain(product(1000, 10), 2), 200.0, 2000.0},
        {"lowered by 200", changed(product(1000, 10), 200, 2), 160.0, 1600.0},
        {"raised by 200", changed(product(1000, 8), -200), 0.08 * 1200.0, 1200.0},
        {"negotiated 800, staff discount ignored", strategy(800, product(1000, 10), 2, 100), 160.0, 1600.0},
        {"999 at 8 %", plain(product(999, 8)), 0.08 * 999.0, 999.0},
        {"coupon row", couponFor(0, percent(10)), 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CartItemPrice::getTaxValue(*c.row), c.tax);
        EXPECT_EQ(CartItemPrice::getTotalBillNoTaxAndNoCouponDiscount(*c.row), c.beforeTax);
    }
}

}  // namespace
}  // namespace pos
