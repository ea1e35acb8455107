#pragma once

#include <cstdint>

#include "domain/entities/cart_item_entity.h"

namespace pos {

// The cart arithmetic that depends on where a coupon row stands: the yen of
// each coupon, the cart's coupon discount and the points a sale earns. The
// cart and coupon services carry it as a base; every function is pure.
struct CartItemsUtilities {
    // Row i gets id i; each unbroken run of coupon rows points at the product
    // row directly below it. A copy; the given cart is not changed.
    static Cart rematchIndexWithId(const Cart& cart);
    // The coupon rows, in cart order.
    static Cart getAllCouponItemInCart(const Cart& cart);

    // The whole yen one coupon row takes off one unit of the product row at
    // its `cartItemId` (the list price, or the negotiated price): percentage
    // coupons act before amount coupons, and within each kind the coupon
    // nearest the product row acts first; an amount coupon takes at most what
    // is left. The coupons of one product row are then together worth at most
    // one unit of that row after its staff discount: the cut falls on the
    // coupons that act last. A coupon row pointing at no row is worth 0, and
    // so is a row that is not a coupon row.
    static int64_t getDiscountValueWithCouponCartItem2(const CartItemEntity& couponRow, const Cart& cart);
    // The sum over every coupon row.
    static int64_t getTotalCouponValue(const Cart& cart);
    // One point per full 100 yen of the pre-tax total after coupons.
    static int64_t getTotalPoint(const Cart& cart);
};

}  // namespace pos
