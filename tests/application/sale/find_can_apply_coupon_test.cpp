/*
 * Covers the choice of rows a scanned coupon may go on, and the move of coupons already in the
 * cart when a dearer row is added. The choice returns the candidate rows and reports negotiated
 * ones through a callback, or throws when no row is left. The move expects the new row on top of
 * the cart already and returns a renumbered cart. Rows are compared by pointer where identity
 * matters and otherwise as text, in which y100>1 means that coupon y100 points at row index 1.
 */
#include "application/sale/find_can_apply_coupon.h"

#include <typeinfo>

#include <gtest/gtest.h>

#include "application/sale/cart_items_service.h"
#include "application/sale/coupon_cart_fixtures.h"

namespace pos {
namespace {

using namespace pos::testing;

std::shared_ptr<const CouponDto> singleUse(const std::string& code, double value,
                                           std::vector<std::string> products = {"A", "B", "X"}) {
    // The final false makes the coupon single-use. C is not among the default products, so tests
    // that put such a coupon on a C row name C themselves.
    return makeCoupon({code, CouponType::amount, value, std::move(products), false});
}

TEST(FindCanApplyCoupon, CandidatesAreTheRowsOfItsProductsThatAreNotNegotiated) {
    const Cart cart = renumbered(
        {plain(item("A", 100)), strategy(90, item("B", 100)), plain(item("C", 100)), changed(item("X", 100), 10)});
    int calls = 0;
    std::vector<ApplyForStrategyItemException> warned;
    // Of the four rows, B is negotiated and goes to the callback, C is not a product of the coupon
    // and is dropped silently, and the changed row X remains a candidate.
    const auto candidates = FindCanApplyCoupon::findItemsCanApplyCoupon(
        cart, *yen("y1", 1), [&](const std::vector<ApplyForStrategyItemException>& w) {
            ++calls;
            warned = w;
        });
    EXPECT_EQ(describe(candidates), "A X");
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(warned.size(), 1u);
    EXPECT_EQ(warned[0].row, cart[1]) << "the warning carries the negotiated row";
}

TEST(FindCanApplyCoupon, WarningsCallbackHearsAnEmptyListToo) {
    int calls = 0;
    // Starts at a value no call would leave, so the 0 below proves that the callback really
    // received an empty list.
    size_t warnings = 99;
    FindCanApplyCoupon::findItemsCanApplyCoupon(renumbered({plain(item("A", 100))}), *yen("y1", 1),
                                                [&](const std::vector<ApplyForStrategyItemException>& w) {
                                                    ++calls;
                                                    warnings = w.size();
                                                });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(warnings, 0u);
}

TEST(FindCanApplyCoupon, RefusalsOfAMultipleUseCoupon) {
    struct Case {
        const char* name;
        Cart cart;
        const std::type_info& refusal;
    };
    // A negotiated match is reported as such only when no other row matches. In the last case the
    // single-use coupon sits on C, which the new coupon does not even cover, and still blocks it
    // although A would be a candidate.
    const std::vector<Case> cases = {
        {"only a negotiated row matches", renumbered({plain(item("C", 100)), strategy(90, item("A", 100))}),
         typeid(ApplyForStrategyItemException)},
        {"no row matches", renumbered({plain(item("C", 100))}), typeid(NotApplyForOrderException)},
        {"an empty cart", {}, typeid(NotApplyForOrderException)},
        {"a plain row holds a single-use coupon",
         renumbered({on(0, singleUse("s1", 1, {"C"})), plain(item("C", 100)), plain(item("A", 100))}),
         typeid(NotMultipleTargetCouponException)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool called = false;
        try {
            FindCanApplyCoupon::findItemsCanApplyCoupon(c.cart, *yen("y1", 1), [&](const auto&) { called = true; });
            ADD_FAILURE() << "accepted";
        } catch (const CouponException& e) {
            // The catch by reference keeps the thrown type, and typeid compares it exactly, so a
            // base class or a sibling of the expected refusal does not pass.
            EXPECT_EQ(typeid(e), c.refusal) << e.what();
        }
        // A refusal reaches the caller as the exception alone, even where a negotiated row was
        // found.
        EXPECT_FALSE(called);
    }
}

TEST(FindCanApplyCoupon, OnlyNegotiatedMatchRaisesTheFirstWithItsRow) {
    const Cart cart = renumbered({strategy(80, item("A", 100)), strategy(90, item("B", 100))});
    try {
        FindCanApplyCoupon::findItemsCanApplyCoupon(cart, *yen("y1", 1), {});
        ADD_FAILURE() << "accepted";
    } catch (const ApplyForStrategyItemException& e) {
        // Both rows match and both are negotiated; the exception names the upper one.
        EXPECT_EQ(e.row, cart[0]);
    }
}

TEST(FindCanApplyCoupon, SingleUseCouponsOnChangedOrNegotiatedRowsAreNotExamined) {
    // The same single-use coupon on a plain C row refuses the new coupon, as tested above. On
    // these two kinds of row it is passed over, and A is accepted.
    for (const auto& holder : {changed(item("C", 100), 10), strategy(90, item("C", 100))}) {
        const Cart cart = renumbered({on(0, singleUse("s1", 1, {"C"})), holder, plain(item("A", 100))});
        EXPECT_EQ(describe(FindCanApplyCoupon::findItemsCanApplyCoupon(cart, *yen("y1", 1), {})), "A");
    }
}

// The cart before the new row, then the row added as the register adds it.
TEST(FindCanApplyCoupon, NewDearerRowTakesOverTheCouponsOfCheaperRows) {
    struct Case {
        const char* name;
        Cart cart;
        int64_t newPrice;
        const char* expected;
    };
    // Only a strictly dearer new row starts a move. When y200 moves from B at 1000 to X at 2000,
    // y100 comes along from A although A costs 3000, and the two are sorted with the larger amount
    // nearest the row. In the last case y300 moves first and p10 is put above it; sorting would
    // have placed the percentage nearest.
    const std::vector<Case> cases = {
        {"a coupon on a 1,000-yen row moves onto a 2,000-yen row",
         renumbered({on(0, yen("y100", 100, {"B", "X"})), plain(item("B", 1000))}), 2000, "y100>1 X B"},
        {"onto a 500-yen row it stays", renumbered({on(0, yen("y100", 100, {"B", "X"})), plain(item("B", 1000))}), 500,
         "X y100>2 B"},
        {"on an equally priced row it stays", renumbered({on(0, yen("y100", 100, {"B", "X"})), plain(item("B", 1000))}),
         1000, "X y100>2 B"},
        {"a coupon not for the new product stays", renumbered({on(0, yen("y100", 100, {"B"})), plain(item("B", 1000))}),
         2000, "X y100>2 B"},
        {"the dearer row's coupon joins the moved one, sorted",
         renumbered({on(0, yen("y100", 100, {"A", "X"})), plain(item("A", 3000)), on(0, yen("y200", 200, {"B", "X"})),
                     plain(item("B", 1000))}),
         2000, "y100>2 y200>2 X A B"},
        {"further moved coupons are stacked on top, not sorted again",
         renumbered({on(0, yen("y300", 300, {"B", "X"})), plain(item("B", 500)), on(0, pct("p10", 10, {"C", "X"})),
                     plain(item("C", 800))}),
         2000, "p10>2 y300>2 X B C"},
    };
    CartItemsService service;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Cart cart = c.cart;
        const auto row = plain(item("X", c.newPrice));
        const auto added = service.addItem(row, cart);
        // addItem has put the new row at index 0, and that row of the new cart is passed on, not
        // the one built above.
        const auto moved = FindCanApplyCoupon::prioritizeCouponsForNewAddedCartItem(added.cart, added.cart[0]);
        EXPECT_EQ(describe(moved), c.expected);
        EXPECT_TRUE(isRenumbered(moved));
    }
}

TEST(FindCanApplyCoupon, CartOfOneRowIsAnsweredAsItIs) {
    const Cart cart = renumbered({plain(item("X", 100))});
    const auto answered = FindCanApplyCoupon::prioritizeCouponsForNewAddedCartItem(cart, cart[0]);
    ASSERT_EQ(answered.size(), 1u);
    // Equal pointers show that the row itself comes back, not a rebuilt one.
    EXPECT_EQ(answered[0], cart[0]);
}

}  // namespace
}  // namespace pos
