/*
 * Checks how the cart changes when a row is added or a product or coupon row is removed, and that
 * coupon rows stay tied to their products by position. Carts are built with renumbered and results
 * read through describe, which writes a coupon as its code, then > and the position of its product
 * row. addItem and removeCoupon change the cart they are given as well as returning the result, so
 * they need a cart that may be altered.
 */
#include "application/sale/cart_items_service.h"

#include <gtest/gtest.h>

#include "application/sale/coupon_cart_fixtures.h"

namespace pos {
namespace {

using namespace pos::testing;

class CartItemsServiceTest : public ::testing::Test {
protected:
    CartItemsService service;
};

TEST_F(CartItemsServiceTest, FirstRowOfAnEmptyCartIsRowZero) {
    Cart cart;
    const auto added = service.addItem(plain(item("A", 100)), cart);
    ASSERT_EQ(added.cart.size(), 1u);
    EXPECT_EQ(added.cart[0]->idRM(), 0);
    EXPECT_EQ(added.sameProduct, nullptr);
}

TEST_F(CartItemsServiceTest, NewRowGoesOnTopAndTheCouponsBelowFollowTheirRows) {
    Cart cart =
        renumbered({on(0, pct("p10", 10)), plain(item("A", 1000)), on(0, yen("y50", 50)), plain(item("B", 500))});
    // The new row takes position 0 and moves the rest down by one, so the links 1 and 3 become 2
    // and 4.
    const auto added = service.addItem(plain(item("C", 300)), cart);
    EXPECT_EQ(describe(added.cart), "C p10>2 A y50>4 B");
    EXPECT_TRUE(isRenumbered(added.cart));
    EXPECT_EQ(added.sameProduct, nullptr);
    EXPECT_EQ(cart.size(), 5u) << "the given cart takes the row too";
}

TEST_F(CartItemsServiceTest, SameProductTwiceMakesTwoRowsAndTheNewOneTakesTheStaffDiscount) {
    const auto a = item("A", 1000);
    Cart cart = renumbered({plain(item("B", 200)), changed(a, 150, 2), plain(a)});
    const auto added = service.addItem(plain(a), cart);

    EXPECT_EQ(describe(added.cart), "A B A A");
    ASSERT_NE(added.sameProduct, nullptr);
    // The id is the one from before the insertion: the row with 150 off was at 1 and now stands at
    // 2.
    EXPECT_EQ(added.sameProduct->idRM(), 1) << "the first earlier row of the product";
    ASSERT_NE(added.cart[0]->staffDiscount(), nullptr);
    EXPECT_EQ(added.cart[0]->staffDiscount()->yen(), 150);
    EXPECT_EQ(added.cart[0]->quantity(), 1) << "quantities are never merged";
    EXPECT_EQ(added.cart[0]->kind(), CartItemKind::plain) << "the caller picks the kind";
}

TEST_F(CartItemsServiceTest, NewRowKeepsItsOwnDiscountWhenTheEarlierRowHasNone) {
    const auto a = item("A", 1000);
    Cart cart = renumbered({plain(a)});
    const auto added = service.addItem(changed(a, 300), cart);
    ASSERT_NE(added.cart[0]->staffDiscount(), nullptr);
    EXPECT_EQ(added.cart[0]->staffDiscount()->yen(), 300);
    EXPECT_EQ(added.sameProduct->idRM(), 0);
}

TEST_F(CartItemsServiceTest, CouponRowsAreNeverTheEarlierRowOfAProduct) {
    // A coupon row's placeholder product has id -1, as has a product without one.
    auto unknown = std::make_shared<ProductDto>(*item("U", 100));
    // Both sides would then read as -1, and the coupon row on top would match if coupon rows were
    // not skipped.
    unknown->idRM = std::nullopt;
    Cart cart = renumbered({on(0, yen("y10", 10)), plain(item("A", 100))});
    EXPECT_EQ(service.addItem(plain(unknown), cart).sameProduct, nullptr);
}

TEST_F(CartItemsServiceTest, RemovingAProductRowTakesItsCouponsAlong) {
    const Cart cart =
        renumbered({on(0, yen("y1", 1)), plain(item("A", 100)), on(0, yen("y2", 2)), on(0, pct("p3", 3)),
                    on(0, pct("p4", 4)), plain(item("B", 100)), on(0, yen("y5", 5)), plain(item("C", 100))});
    const auto rest = service.removeItem(cart, *cart[5]);
    // B at 5 goes with its coupons at 2, 3 and 4, so C moves from 7 to 3 and the link of y5
    // follows.
    EXPECT_EQ(describe(rest), "y1>1 A y5>3 C");
    EXPECT_TRUE(isRenumbered(rest));
    EXPECT_EQ(cart.size(), 8u) << "removeItem works on a copy";

    EXPECT_EQ(describe(service.removeItem(cart, *cart[7])), "y1>1 A y2>5 p3>5 p4>5 B");
}

TEST_F(CartItemsServiceTest, RemovingCouponsLeavesTheOthersOnTheirRow) {
    const Cart start = renumbered({plain(item("C", 100)), on(0, yen("y1", 1)), on(0, pct("p2", 2)),
                                   plain(item("A", 100)), on(0, yen("y3", 3)), plain(item("B", 100))});
    {
        // Each block starts from its own copy because the call changes the cart it gets.
        Cart cart = start;
        EXPECT_EQ(describe(service.removeCoupon(*start[1], cart)), "C p2>2 A y3>4 B");
        EXPECT_EQ(cart.size(), 5u) << "the given cart loses the row too";
    }
    {
        Cart cart = start;
        // The rows at 2 and 4 go in one call; A moves from 3 to 2, so y1 now links to 2.
        EXPECT_EQ(describe(service.removeListCoupon({start[2], start[4]}, cart)), "C y1>2 A B");
    }
    {
        Cart cart = start;
        EXPECT_EQ(describe(service.removeListCoupon({}, cart)), describe(start));
    }
}

}  // namespace
}  // namespace pos
