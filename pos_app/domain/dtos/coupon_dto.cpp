/*
 * Derives the pricing and date views of a coupon from its stored fields, and builds the record
 * from the store server's answer. The coupon type decides how the one face value is read:
 * percentage() and amount() never both give a value, and the methods that need a percentage rely
 * on that. fromResponse() first copies the terms shared with a stored use, then sets the remaining
 * fields, and checks the face value before it returns the coupon.
 */
#include "domain/dtos/coupon_dto.h"

#include <cmath>

#include "domain/core/domain_log.h"
#include "domain/core/null_value_error.h"
#include "domain/dtos/coupon_face_value.h"
#include "domain/dtos/coupon_terms.h"
#include "domain/dtos/response_coupon_dto.h"

namespace pos {

std::optional<int64_t> CouponDto::percentage() const {
    if (couponTypeRM != CouponType::percentage) return std::nullopt;
    return static_cast<int64_t>(std::trunc(discountAmountRM));
}

std::optional<double> CouponDto::amount() const {
    if (couponTypeRM != CouponType::amount) return std::nullopt;
    return discountAmountRM;
}

// Starts from the truncated percentage, so 12.5 percent counts as 12 and leaves (100 - 12) / 100 =
// 0.88 of the price.
double CouponDto::floatPercentage() const {
    const auto p = percentage();
    if (!p) throw NullValueError("null value: coupon " + codeRM + " has no percentage");
    return (100 - static_cast<double>(*p)) / 100;
}

DateTimeRange CouponDto::usageTimeRange() const {
    if (!useFromDateRM || !useToDateRM) throw NullValueError("null value: coupon " + codeRM + " lacks a use date");
    return DateTimeRange{*useFromDateRM, *useToDateRM};
}

DateTimeRange CouponDto::validTimeRange(const DateTime& now) const {
    // With neither date stored, the range both starts and ends at `now`.
    return DateTimeRange{validFromDateRM.value_or(now), validToDateRM.value_or(now)};
}

void CouponDto::setImageUrl(std::string url) {
    domainLog("coupon " + codeRM + ": its picture's address is set");
    urlImage = std::move(url);
}

std::string CouponDto::toString() const {
    return "CouponDto{id: " + std::to_string(idRM) + ", code: " + codeRM + ", name: " + nameRM +
           ", couponType: " + enumName(couponTypeRM) +
           ", discountAmount: " + NullableNumericPostgresConverter::decimalText(discountAmountRM) + "}";
}

void CouponDto::checkRead() const { checkCouponFaceValue(couponTypeRM, discountAmountRM, codeRM); }

CouponDto CouponDto::fromResponse(const ResponseCouponDto& issued) {
    // Must come before readCouponTerms(), whose term list dereferences the discount type without
    // asking whether it is there.
    if (!issued.discountType)
        throw NullValueError("null value: issued coupon " + issued.barcode + " has no discount type");
    const auto asReal = [](const std::optional<int64_t>& v) {
        return v ? std::optional<double>(static_cast<double>(*v)) : std::nullopt;
    };
    CouponDto coupon;
    readCouponTerms(issued, coupon);
    coupon.idRM = issued.id;
    // An issued coupon without a maximum is recorded with 0, not with none.
    coupon.maxDiscountAmountRM = static_cast<double>(issued.maxAmountDiscount.value_or(0));
    coupon.releaseConditionRM = issued.releaseCondition.value_or(CouponReleaseCondition::unconditional);
    coupon.amountConditionRM = asReal(issued.amountInvoiceCondition);
    coupon.validFromDateRM = issued.validFromDate;
    coupon.validToDateRM = issued.validToDate;
    coupon.contentRM = issued.content;
    coupon.statusRM = issued.status;
    coupon.customerIdRM = issued.customerId.value_or("");
    coupon.invoiceIdRM = issued.invoiceId.value_or("");
    coupon.dayOfWeekRM = issued.dayOfWeekUsed;
    coupon.urlImage = std::nullopt;
    coupon.remoteImageUrlRM = std::nullopt;
    coupon.isMultipleProductRM = false;
    // Needs the type and face value set above; when it throws, no coupon is returned.
    coupon.checkRead();
    return coupon;
}

}  // namespace pos
