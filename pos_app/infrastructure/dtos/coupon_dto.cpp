/*
 * Derives usable values from a coupon's stored fields. One number, discountAmountRM, holds either
 * a percentage or an amount; couponTypeRM decides which accessor returns it, and the other gives
 * nullopt.
 */
#include "infrastructure/dtos/coupon_dto.h"

#include <cmath>

#include "domain/core/domain_log.h"
#include "domain/core/null_value_error.h"

namespace pos {

std::optional<int64_t> CouponDto::percentage() const {
    if (couponTypeRM != CouponType::percentage) return std::nullopt;
    // The fraction is dropped, not rounded: 12.9 becomes 12.
    return static_cast<int64_t>(std::trunc(discountAmountRM));
}

std::optional<double> CouponDto::amount() const {
    if (couponTypeRM != CouponType::amount) return std::nullopt;
    return discountAmountRM;
}

// Returns the share still to pay, not the discount: 15 percent gives (100 - 15) / 100 = 0.85. A
// coupon of the amount type throws.
double CouponDto::floatPercentage() const {
    const auto p = percentage();
    if (!p) throw NullValueError("null value: coupon " + codeRM + " has no percentage");
    return (100 - static_cast<double>(*p)) / 100;
}

// Both dates must be present, unlike validTimeRange(), which fills gaps.
DateTimeRange CouponDto::usageTimeRange() const {
    if (!useFromDateRM || !useToDateRM) throw NullValueError("null value: coupon " + codeRM + " lacks a use date");
    return DateTimeRange{*useFromDateRM, *useToDateRM};
}

// A missing bound becomes now; with both missing, the range starts and ends at now.
DateTimeRange CouponDto::validTimeRange(const DateTime& now) const {
    return DateTimeRange{validFromDateRM.value_or(now), validToDateRM.value_or(now)};
}

void CouponDto::setImageUrl(std::string url) {
    domainLog("--- setImageUrl ---");
    urlImage = std::move(url);
}

std::string CouponDto::toString() const {
    return "CouponDto{id: " + std::to_string(idRM) + ", code: " + codeRM + ", name: " + nameRM +
           ", couponType: " + enumName(couponTypeRM) +
           ", discountAmount: " + NullableNumericPostgresConverter::decimalText(discountAmountRM) + "}";
}

}  // namespace pos
