/*
 * Checks that renumbering a cart gives each row its position as id and points a run of coupon rows
 * at the product row that follows it. The same table is run through the copying and the in-place
 * variant, which must agree. A second test looks at the rows themselves, to see that the copy
 * leaves its source alone and that kind, coupon, quantity and staff discount survive the new id.
 */
#include "domain/pricing/re_match_id.h"

#include <gtest/gtest.h>

#include "domain/dtos/order_detail_coupon_cart_item_dto.h"
#include "domain/pricing/cart_fixtures.h"

namespace pos {
namespace {

using namespace pos::testing;

CartItem withIds(const CartItem& row, int64_t id) { return row->copyWith({.id = id}); }

// [id, cartItemId or -1 for product rows] of every row.
std::vector<std::pair<int64_t, int64_t>> shape(const Cart& cart) {
    std::vector<std::pair<int64_t, int64_t>> out;
    for (const auto& row : cart) {
        // Null for a product row, which is shown as -1. A coupon row whose link stayed at -1 would
        // look the same, so the expected links have to be real positions.
        const auto* c = row->asCouponCartItem();
        out.emplace_back(row->id(), c ? c->cartItemId() : -1);
    }
    return out;
}

TEST(ReMatchId, NumbersRowsAndLinksEachCouponRunToTheProductAfterIt) {
    using Shape = std::vector<std::pair<int64_t, int64_t>>;
    struct Case {
        const char* name;
        Cart cart;
        Shape expected;
    };
    // In the first cart the coupons at 0 and 1 link to the product at 2, and the coupon at 4 to
    // the product at 5; the old ids and links play no part. A trailing coupon has no product after
    // it, so it gets its new id 1 but keeps link 42.
    const Case cases[] = {
        {"coupons before and after products",
         {withIds(couponFor(7, percent(10)), 9), withIds(couponFor(0, yenOff(50)), 3),
          withIds(plain(product(100, 10)), 4), withIds(plain(product(200, 8)), 0), withIds(couponFor(1, percent(5)), 8),
          withIds(plain(product(300, 10)), 2)},
         {{0, 2}, {1, 2}, {2, -1}, {3, -1}, {4, 5}, {5, -1}}},
        {"a cart that ends with a coupon row keeps its link",
         {withIds(plain(product(100, 10)), 5), withIds(couponFor(42, percent(10)), 5)},
         {{0, -1}, {1, 42}}},
        {"a coupon row at the very top of a run of two",
         {couponFor(-1, percent(10)), couponFor(-1, percent(20)), plain(product(100, 10))},
         {{0, 2}, {1, 2}, {2, -1}}},
        {"empty cart", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shape(ReMatchId::rematchIndexWithId(c.cart)), c.expected);
        // The table is const, so the in-place variant works on its own copy.
        Cart inPlace = c.cart;
        ReMatchId::internalRematchIndexWithId(inPlace);
        EXPECT_EQ(shape(inPlace), c.expected);
    }
}

TEST(ReMatchId, CopyLeavesTheGivenCartAndKeepsEveryOtherValueOfARow) {
    const auto firstCoupon = percent(10);
    const auto discount = StaffDiscountDto::fromYen(100);
    const Cart cart{withIds(couponFor(5, firstCoupon), 7),
                    std::make_shared<const OrderDetailCouponCartItemDto>(5, yenOff(30), CartItemValues{.idRM = 8}),
                    std::make_shared<const ChangedPriceCartItemDto>(
                        product(1000, 10), CartItemValues{.idRM = 9, .quantityRM = 3, .staffDiscountRM = discount})};
    // Copies the row pointers, not the rows, so the comparison below shows that the cart still
    // holds the very same row objects.
    const Cart before = cart;  // NOLINT(performance-unnecessary-copy-initialization): the witness of the original

    const Cart renumbered = ReMatchId::rematchIndexWithId(cart);

    for (size_t i = 0; i < cart.size(); ++i) EXPECT_EQ(cart[i], before[i]);
    EXPECT_EQ(cart[0]->id(), 7);

    ASSERT_EQ(renumbered.size(), 3u);
    EXPECT_EQ(renumbered[0]->kind(), CartItemKind::coupon);
    EXPECT_EQ(renumbered[0]->asCouponCartItem()->coupon(), firstCoupon);
    EXPECT_EQ(renumbered[0]->product(), cart[0]->product()) << "a coupon row keeps its product";
    EXPECT_EQ(renumbered[1]->kind(), CartItemKind::orderDetailCoupon);
    EXPECT_NE(renumbered[1]->product(), cart[1]->product()) << "a stored-sale coupon row gets a new placeholder";
    EXPECT_EQ(renumbered[1]->product()->price(), 0);
    EXPECT_EQ(renumbered[2]->kind(), CartItemKind::changedPrice);
    EXPECT_EQ(renumbered[2]->quantity(), 3);
    EXPECT_EQ(renumbered[2]->staffDiscount(), discount);
    EXPECT_EQ(renumbered[2]->product(), cart[2]->product());
}

}  // namespace
}  // namespace pos
