/*
 * Builds the coupon of an order line from a bundle of parts and turns it into a display row.
 * Fields that parts does not supply get fixed values in the constructor.
 */
#include "infrastructure/dtos/order_detail_coupon_dto.h"

namespace pos {

// Parts comes by value, so its texts and lists are moved out instead of copied.
OrderDetailCouponDto::OrderDetailCouponDto(Parts parts) : couponValue(parts.couponValue) {
    applicableProductsRM = std::move(parts.applicableProducts);
    storeCodes = std::move(parts.applicableStores);
    codeRM = std::move(parts.code);
    couponTypeRM = parts.couponType;
    discountAmountRM = parts.discountAmount;
    idRM = parts.id;
    invoiceIdRM = std::move(parts.invoiceId);
    isMultipleUseRM = parts.isMultipleUse;
    nameRM = std::move(parts.name);
    subNameRM = std::move(parts.subName);
    useFromDateRM = parts.useFromDate;
    useToDateRM = parts.useToDate;
    // From here on nothing depends on parts: the coupon has zero limits, no release condition and
    // is active.
    amountConditionRM = 0.0;
    maxDiscountAmountRM = 0.0;
    releaseConditionRM = CouponReleaseCondition::unconditional;
    statusRM = CouponStatus::active;
}

Json OrderDetailCouponDto::getRows() const {
    return Json{{"name", nameRM},     {"code", ""},
                {"price", ""},        {"quantity", 1},
                {"discount", "get_from_service"}, {"total_bill", "get_from_service"}};
}

}  // namespace pos
