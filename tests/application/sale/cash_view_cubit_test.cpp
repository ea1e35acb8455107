/*
 * Checks the figures CashViewState::of() works out from a cart, and that CashViewCubit publishes a
 * state only when the cart it is given differs from the last. The same cart also goes to
 * CashMethodState, which holds the panel and the cash dialog to one final amount. Amounts are
 * whole yen.
 */
#include "application/sale/cash_view_cubit.h"

#include <vector>

#include <gtest/gtest.h>

#include "application/sale/cash_method_state.h"
#include "application/sale/coupon_cart_fixtures.h"

namespace pos {
namespace {

using namespace pos::testing;

// The cases fill this by position, so the order of the members is part of every expected row.
struct Figures {
    int64_t items, tax10, tax8, coupons, points, total, final;
    bool operator==(const Figures&) const = default;
};

void PrintTo(const Figures& f, std::ostream* out) {
    *out << "items " << f.items << ", tax10 " << f.tax10 << ", tax8 " << f.tax8 << ", coupons " << f.coupons
         << ", points " << f.points << ", total " << f.total << ", final " << f.final;
}

Figures figuresOf(const CashViewState& s) {
    return {s.numberOfItems, s.tax10Value, s.tax8Value, s.couponValue, s.totalPoint, s.totalBill, s.finalBill};
}

TEST(CashViewStateTest, FiguresOfACart) {
    struct Case {
        const char* what;
        Cart cart;
        Figures figures;
    };
    // Traced for the second case: 3 x 1,000 - 150 = 2,850, tax 285, one point per full 100 yen
    // gives 28, final 3,135. Tax is rounded, as 8 % of 199 is 15.92 and shows as 16.
    const Case cases[] = {
        {"an empty cart", {}, {0, 0, 0, 0, 0, 0, 0}},
        {"three units and two coupons: coupon rows never count",
         renumbered({on(2, yen("y100", 100)), on(2, yen("y50", 50)), plain(item("A", 1000), 3)}),
         // The coupons lower the tax of the one unit they apply to: 850 + 2,000 at 10 %.
         {3, 285, 0, 150, 28, 2850, 3135}},
        {"both rates", renumbered({plain(item("B", 199, 8)), plain(item("A", 1000))}), {2, 100, 16, 0, 11, 1199, 1315}},
        {"199 yen earns one point", renumbered({plain(item("A", 199))}), {1, 20, 0, 0, 1, 199, 219}},
        {"99 yen earns none", renumbered({plain(item("A", 99))}), {1, 10, 0, 0, 0, 99, 109}},
        {"100 yen earns one", renumbered({plain(item("A", 100))}), {1, 10, 0, 0, 1, 100, 110}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CashViewState s = CashViewState::of(c.cart);
        EXPECT_EQ(figuresOf(s), c.figures);
        EXPECT_EQ(s.finalBill, s.totalBill + s.tax8Value + s.tax10Value);
        CashMethodState cash;
        cash.cartItems = c.cart;
        // The dialog does not work the coupons out itself here: it takes the panel's value beside
        // the rows.
        cash.couponValue = s.couponValue;
        EXPECT_EQ(cash.finalBill(), s.finalBill) << "the cash dialog asks what the panel shows";
    }
}

TEST(CashViewStateTest, EachNewCartIsPublishedOnceWithItsFigures) {
    CashViewCubit cubit;
    std::vector<int64_t> finals;
    const auto seen = cubit.listen([&](const CashViewState& s) { finals.push_back(s.finalBill); });
    const Cart cart = renumbered({plain(item("A", 1000))});
    cubit.updateCartItems(cart);
    cubit.updateCartItems(cart);  // the same rows again
    cubit.updateCartItems({});
    // Two entries for three calls: 1,000 plus 100 tax, nothing for the repeated cart, then 0 for
    // the empty one.
    EXPECT_EQ(finals, (std::vector<int64_t>{1100, 0}));
}

}  // namespace
}  // namespace pos
