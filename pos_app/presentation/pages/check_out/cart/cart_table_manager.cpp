#include "presentation/pages/check_out/cart/cart_table_manager.h"

#include "domain/dtos/coupon_dto.h"
#include "domain/entities/coupon_cart_item.h"

namespace pos {

bool CartTableManager::sameRow(const CartItemEntity& a, const CartItemEntity& b) {
    const auto* couponA = a.asCouponCartItem();
    const auto* couponB = b.asCouponCartItem();
    if (couponA || couponB) {
        // A code stands in a cart once.
        return couponA && couponB && couponA->coupon()->code() == couponB->coupon()->code();
    }
    // Each row added to a cart has a product object of its own.
    return a.product() && a.product() == b.product();
}

}  // namespace pos
