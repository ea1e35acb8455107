/*
 * Checks where a scanned coupon lands in a cart, and how the coupon records of a cart are listed
 * and removed. Placement takes two steps: the candidate rows are found first, then the coupon goes
 * in above the row chosen among them, and coupons that also apply there may move along. Results
 * are compared as text, where y100>2 means coupon y100 points at the row with index 2, counted
 * from 0 at the top.
 */
#include "application/sale/coupon_operators.h"

#include <gtest/gtest.h>

#include "application/sale/coupon_cart_fixtures.h"
#include "application/sale/find_can_apply_coupon.h"

namespace pos {
namespace {

using namespace pos::testing;

// A multiple-use coupon scanned into the cart: its candidates, then placement.
Cart place(Cart cart, const std::shared_ptr<const CouponDto>& coupon) {
    // The candidates have to come from this same cart, because placement throws when given a row
    // the cart does not hold. The cart is taken by value, so the caller's list of rows stays as it
    // was.
    const auto candidates = FindCanApplyCoupon::findItemsCanApplyCoupon(cart, *coupon, {});
    CouponOperators::prioritizeAndInsertCoupon(cart, coupon, candidates);
    return cart;
}

TEST(CouponOperators, CouponGoesWhereTheCouponsOfTheCartGainMostWithIt) {
    struct Case {
        const char* name;
        Cart cart;
        std::shared_ptr<const CouponDto> coupon;
        const char* expected;
    };
    // With y30 and y100, either row loses 130 yen, so the price decides, 800 over 500, and y30
    // leaves A for B. In the p50 case, p50 and p40 one after the other take 700 of A's 1000 yen,
    // while p50 and y20 take at most 620 of B's 1200, so A wins although it is cheaper.
    const std::vector<Case> cases = {
        {"no coupon of the cart applies: the dearer row", renumbered({plain(item("A", 500)), plain(item("B", 800))}),
         yen("y100", 100), "A y100>2 B"},
        {"no coupon of the cart applies, equal prices: the row nearer the top",
         renumbered({plain(item("A", 800)), plain(item("B", 800))}), yen("y100", 100), "y100>1 A B"},
        {"a cheaper row that holds an applicable coupon beats a dearer row that holds none",
         renumbered({on(0, yen("y50", 50, {"A"})), plain(item("A", 500)), plain(item("B", 800))}), pct("p50", 50),
         "y50>2 p50>2 A B"},
        {"two scored rows with the same discount: the dearer wins and the coupon moves with it",
         renumbered({on(0, yen("y30", 30)), plain(item("A", 500)), plain(item("B", 800))}), yen("y100", 100),
         "A y30>3 y100>3 B"},
        {"same discount, same price: the row scored first stays",
         renumbered({plain(item("A", 800)), on(0, yen("y30", 30)), plain(item("B", 800))}), yen("y100", 100),
         "y30>2 y100>2 A B"},
        {"a larger discount wins over a dearer row",
         renumbered({on(0, pct("p40", 40, {"A", "X"})), plain(item("A", 1000)), on(0, yen("y20", 20, {"B", "X"})),
                     plain(item("B", 1200))}),
         pct("p50", 50, {"A", "B"}), "p40>2 p50>2 A y20>4 B"},
        {"10 % and 300 yen: the amount on top, the percentage nearest",
         renumbered({on(0, pct("p10", 10)), plain(item("A", 1000))}), yen("y300", 300), "y300>2 p10>2 A"},
        {"percentages larger first from the row, then amounts larger first",
         renumbered({on(0, yen("y100", 100)), on(0, yen("y300", 300)), on(0, pct("p10", 10)), plain(item("A", 5000))}),
         pct("p20", 20), "y100>4 y300>4 p10>4 p20>4 A"},
        {"only the rows of its products are candidates", renumbered({plain(item("C", 9000)), plain(item("A", 100))}),
         yen("y10", 10), "C y10>2 A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto placed = place(c.cart, c.coupon);
        EXPECT_EQ(describe(placed), c.expected);
        // Inserting a row shifts those below it, as B goes from index 1 to 2 in the first case, so
        // the numbering is checked as well.
        EXPECT_TRUE(isRenumbered(placed));
    }
}

TEST(CouponOperators, PlacedRowIsANewCouponRowWithAPlaceholderProduct) {
    const auto placed = place(renumbered({plain(item("A", 1000))}), pct("p10", 10));
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0]->kind(), CartItemKind::coupon);
    EXPECT_EQ(placed[0]->quantity(), 1);
    EXPECT_EQ(placed[0]->staffDiscount(), nullptr);
    EXPECT_EQ(placed[0]->product()->id(), -1);
    EXPECT_EQ(placed[0]->product()->code(), "");
    EXPECT_EQ(placed[0]->priceNoTax(), 0);
}

TEST(CouponOperators, CouponsOfTheCartAreTheRecordsThemselves) {
    const auto p10 = pct("p10", 10);
    const Cart cart = renumbered({on(0, yen("y1", 1)), plain(item("A", 100)), on(0, p10), plain(item("B", 100))});
    const auto coupons = CouponOperators::getAllCouponInCart(cart);
    ASSERT_EQ(coupons.size(), 2u);
    EXPECT_EQ(coupons[0]->code(), "y1");
    // Shared pointers compare by address, so this holds only if the cart hands back the very
    // record that was put in, not an equal copy.
    EXPECT_EQ(coupons[1], p10);

    // A copy of a record is another coupon: only the record itself leaves.
    Cart removing = cart;
    // The copy of p10 matches nothing, while the record of y1 does and takes its row along. B,
    // passed as index 3, is then at 2, and p10 has to point there too.
    const auto keep = CouponOperators::deleteDuplicatedCouponAndRematchCouponId(
        removing, {std::make_shared<const CouponDto>(*p10), coupons[0]}, 3);
    EXPECT_EQ(describe(removing), "A p10>2 B");
    EXPECT_EQ(keep, 2u) << "B moved up by one";
}

TEST(CouponOperators, PlacementNeedsACandidateInTheCart) {
    Cart cart = renumbered({plain(item("A", 100))});
    EXPECT_THROW(CouponOperators::prioritizeAndInsertCoupon(cart, yen("y1", 1), {}), std::invalid_argument);
    EXPECT_THROW(CouponOperators::prioritizeAndInsertCoupon(cart, yen("y1", 1), {plain(item("B", 100))}),
                 std::invalid_argument);
    // Both refusals leave the cart unchanged, so a caller that catches one can go on with it.
    EXPECT_EQ(describe(cart), "A");
}

}  // namespace
}  // namespace pos
