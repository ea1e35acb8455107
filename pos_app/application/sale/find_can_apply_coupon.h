#pragma once

#include <functional>
#include <vector>

#include "domain/core/coupon_exceptions.h"
#include "domain/dtos/coupon_dto.h"
#include "domain/entities/cart_item_entity.h"

namespace pos {

// Receives the rows a coupon skipped while it still found a row to go on.
using CouponWarnings = std::function<void(const std::vector<ApplyForStrategyItemException>&)>;

struct FindCanApplyCoupon {
    // The rows a multiple-use coupon may go on: the rows of its products that
    // are not negotiated-price rows, in cart order. A negotiated row of its
    // products is a warning, handed to `warnings` when another row is found
    // and raised when none is. Fails with NotMultipleTargetCouponException
    // while a plain row holds a single-use coupon, and with
    // NotApplyForOrderException when no row is of its products.
    static Cart findItemsCanApplyCoupon(const Cart& cart, const CouponDto& coupon, const CouponWarnings& warnings);

    // After a product row was added at the top of a renumbered cart: the
    // coupons of strictly cheaper rows that also apply to the new product
    // move onto it. The first joins the new row as a scanned coupon would
    // (with every other coupon of the cart that applies to the product, when
    // together they take something off); the others are stacked on top of
    // the new row's coupons. A cart of one row is answered as it is.
    static Cart prioritizeCouponsForNewAddedCartItem(const Cart& cart, const CartItem& newRow);
};

}  // namespace pos
