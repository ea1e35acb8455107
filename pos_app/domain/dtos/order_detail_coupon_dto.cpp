/*
 * Rebuilds a coupon from its stored use, counting an absent coupon value as 0 yen.
 */
#include "domain/dtos/order_detail_coupon_dto.h"

#include <utility>

#include "domain/dtos/coupon_terms.h"

namespace pos {

OrderDetailCouponDto::OrderDetailCouponDto(const CouponOrderLinkDto& use, std::optional<std::string> invoiceId)
    : couponValue(use.couponValue().value_or(0)) {
    // The terms are read first, so the fixed values assigned below win over anything set here.
    readCouponTerms(use, *this);
    invoiceIdRM = std::move(invoiceId);
    amountConditionRM = 0.0;
    maxDiscountAmountRM = 0.0;
    releaseConditionRM = CouponReleaseCondition::unconditional;
    statusRM = CouponStatus::active;
}

Json OrderDetailCouponDto::getRows() const {
    // The quantity is fixed at 1, as each row stands for one use.
    return Json{{"name", nameRM},
                {"code", ""},
                {"price", ""},
                {"quantity", 1},
                {"discount", "get_from_service"},
                {"total_bill", "get_from_service"}};
}

}  // namespace pos
