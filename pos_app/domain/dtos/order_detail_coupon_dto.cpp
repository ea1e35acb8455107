#include "domain/dtos/order_detail_coupon_dto.h"

namespace pos {

OrderDetailCouponDto::OrderDetailCouponDto(Values values) : couponValue(values.couponValue) {
    applicableProductsRM = std::move(values.applicableProducts);
    storeCodes = std::move(values.applicableStores);
    codeRM = std::move(values.code);
    couponTypeRM = values.couponType;
    discountAmountRM = values.discountAmount;
    idRM = values.id;
    invoiceIdRM = std::move(values.invoiceId);
    isMultipleUseRM = values.isMultipleUse;
    nameRM = std::move(values.name);
    subNameRM = std::move(values.subName);
    useFromDateRM = values.useFromDate;
    useToDateRM = values.useToDate;
    amountConditionRM = 0.0;
    maxDiscountAmountRM = 0.0;
    releaseConditionRM = CouponReleaseCondition::unconditional;
    statusRM = CouponStatus::active;
}

Json OrderDetailCouponDto::getRows() const {
    return Json{{"name", nameRM},
                {"code", ""},
                {"price", ""},
                {"quantity", 1},
                {"discount", "get_from_service"},
                {"total_bill", "get_from_service"}};
}

}  // namespace pos
