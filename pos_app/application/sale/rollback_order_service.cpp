/*
 * Removes a stored order by its uuid and reverses its effect on the member's points and its
 * coupons, all inside one transaction. A standard exception ends in the log, so the caller gets no
 * sign of whether the order was removed.
 */
#include "application/sale/rollback_order_service.h"

#include <exception>
#include <set>
#include <string>
#include <vector>

#include "domain/dtos/coupon_dto.h"
#include "domain/entities/coupon_cart_item.h"
#include "platform/debug_log.h"

namespace pos {

void RollbackOrderService::rollbackAfterRequestCouponApiFailed(const OrderDto& order,
                                                               const std::optional<CustomerDto>& member) {
    const auto uuid = order.uuidRM.value_or("");
    // A set, so a code found on several rows is reactivated once.
    std::set<std::string> codes;
    for (const auto& row : order.cartItems()) {
        if (const auto* coupon = row->asCouponCartItem()) codes.insert(coupon->coupon()->code());
    }
    try {
        repositories_.transactions->run([&] {
            if (member) {
                // With 30 points returned and 100 used, `earned` is -70, and a balance of 500
                // becomes 570. A missing balance counts as 0.
                const int64_t earned = order.returnPoint() - order.usedPoint();
                repositories_.customers->updatePoint(*member, member->pointRM.value_or(0) - earned);
            }
            // Children before their header.
            repositories_.couponLinks->deleteByOrderId(uuid);
            repositories_.lines->deleteByOrderId(uuid);
            repositories_.orders->deleteById(uuid);
            repositories_.coupons->updateStatusByCodes({codes.begin(), codes.end()}, CouponStatus::active);
        });
        debugLog()->info("rollback: order {} removed", order.codeRM.value_or(""));
    } catch (const std::exception& e) {
        debugLog()->error("rollback of order {} failed, nothing was changed: {}", order.codeRM.value_or(""), e.what());
    }
}

}  // namespace pos
