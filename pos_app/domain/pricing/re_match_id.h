#pragma once

#include "domain/entities/cart_item_entity.h"

namespace pos {

// Renumbering after every change of a cart: each row's `id` becomes its
// position and each unbroken run of coupon rows points at the product row
// directly after it. Rows are not moved; coupon rows at the end of the cart,
// with no product row after them, keep the `cartItemId` they had.
struct ReMatchId {
    // A renumbered copy; the given cart is not changed.
    static Cart rematchIndexWithId(const Cart& cart);
    // Renumbers the given cart itself.
    static void internalRematchIndexWithId(Cart& cart);
};

}  // namespace pos
