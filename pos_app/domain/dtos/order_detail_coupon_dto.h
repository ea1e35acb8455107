#pragma once

#include "domain/dtos/coupon_dto.h"

namespace pos {

// A coupon rebuilt from a stored coupon use, for the sale history; it knows
// the yen it took off in that sale.
struct OrderDetailCouponDto : CouponDto {
    int64_t couponValue = 0;

    struct Values {
        std::vector<std::string> applicableProducts = {};
        std::vector<std::string> applicableStores = {};
        std::string code = {};
        CouponType couponType = CouponType::percentage;
        int64_t couponValue = 0;
        double discountAmount = 0;
        int64_t id = 0;
        std::optional<std::string> invoiceId = std::nullopt;
        bool isMultipleUse = false;
        std::string name = {};
        std::optional<std::string> subName = std::nullopt;
        std::optional<DateTime> useFromDate = std::nullopt;
        std::optional<DateTime> useToDate = std::nullopt;
    };

    OrderDetailCouponDto() = default;
    explicit OrderDetailCouponDto(Values values);

    // The history's table fills the discount and total cells itself.
    Json getRows() const;
};

}  // namespace pos
