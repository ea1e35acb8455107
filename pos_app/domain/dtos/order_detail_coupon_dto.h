#pragma once

#include <optional>
#include <string>

#include "domain/dtos/coupon_dto.h"
#include "domain/dtos/coupon_order_link_dto.h"

namespace pos {

// A coupon rebuilt from a stored coupon use, for the sale history; it knows
// the yen it took off in that sale.
struct OrderDetailCouponDto : CouponDto {
    int64_t couponValue = 0;

    OrderDetailCouponDto() = default;
    // The use's terms; the conditions a stored use does not keep take fixed
    // values (no conditions, active).
    explicit OrderDetailCouponDto(const CouponOrderLinkDto& use, std::optional<std::string> invoiceId = std::nullopt);

    // The history's table fills the discount and total cells itself.
    Json getRows() const;
};

}  // namespace pos
