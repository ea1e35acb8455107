#pragma once

#include <utility>

#include "application/sale/cart_items_utilities.h"

namespace pos {

// Keeps the cart in shape as rows come and go. Every answer is renumbered:
// the newest product row first, each product row's coupon rows directly
// above it pointing at it, and every row's id its position.
class CartItemsService : public CartItemsUtilities {
public:
    struct Added {
        Cart cart;
        // The first earlier product row of the same product, or null.
        CartItem sameProduct;
    };

    // Puts a copy of the row at the top of `cart` (changing it), with id 0
    // and, when the cart already holds the product, that row's staff discount.
    // Two rows of one product are never merged.
    Added addItem(const CartItem& row, Cart& cart) const;
    // Without the row and the coupon rows pointing at it.
    Cart removeItem(const Cart& cart, const CartItemEntity& row) const;
    // Removes from `cart` the row with the coupon row's id.
    Cart removeCoupon(const CartItemEntity& couponRow, Cart& cart) const;
    // Removes from `cart` every row with the id of one of the given rows.
    Cart removeListCoupon(const Cart& couponRows, Cart& cart) const;
};

}  // namespace pos
