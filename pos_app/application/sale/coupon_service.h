#pragma once

#include "application/sale/cart_items_utilities.h"

namespace pos {

// The coupon arithmetic of the cart for the screens (the cart table, the
// totals panel, the cash dialog); no operations of its own.
class CouponService : public CartItemsUtilities {};

}  // namespace pos
