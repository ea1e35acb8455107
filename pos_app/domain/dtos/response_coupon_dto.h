/*
 * Describes a coupon as the store server sends it and ties each field to its JSON key. The column
 * table drives the conversion: plain fields use the default handling, while the weekday list and
 * the enumerations name a codec of their own. Wrapping a codec in nullable lets null through as no
 * value, but the codec still rejects bad text.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "domain/core/date_time.h"
#include "domain/core/record.h"
#include "domain/dtos/coupon_enums.h"
#include "domain/dtos/response_coupon_codecs.h"

namespace pos {

// One coupon that the store server issued for a paid order. Its fields bear
// the names of the server's keys.
struct ResponseCouponDto {
    int64_t id = 0;
    // Nothing in this record ties the amount and the percentage to discountType, so a reader has
    // to cope with either, both or neither being present.
    std::optional<int64_t> discountAmount;
    std::optional<int64_t> discountPercent;
    std::string barcode;
    DateTime validFromDate;
    DateTime validToDate;
    std::optional<DateTime> useDate;
    std::optional<std::string> customerId;
    DateTime createdAt;
    DateTime updatedAt;
    std::optional<std::string> invoiceId;
    std::optional<int64_t> maxAmountDiscount;
    std::optional<int64_t> amountInvoiceCondition;
    // No value and an empty list are different states, and equality keeps them apart. The text "0,
    // 5" is read as Monday and Saturday.
    std::optional<std::vector<CouponDayOfWeek>> dayOfWeekUsed;
    std::optional<std::vector<std::string>> applicableProducts;
    std::optional<std::vector<std::string>> applicableStores;
    std::optional<bool> isMultipleUse;
    std::optional<std::string> content;
    // Unlike the other two enumerations this one is not optional, and its codec is not wrapped in
    // nullable, so a null status is a type error.
    CouponStatus status = CouponStatus::active;
    std::optional<CouponType> discountType;
    std::optional<std::string> invoiceUsedId;
    std::optional<CouponReleaseCondition> releaseCondition;
    std::optional<std::string> name;

    // Compares every field, timestamps included, so two readings of one coupon differ once
    // updatedAt has changed.
    bool operator==(const ResponseCouponDto&) const = default;

    // A field added to the struct takes part in equality at once, but is converted only after it
    // is listed here too. An optional field with a custom codec needs the nullable wrapper, since
    // the codec itself returns a plain value.
    static constexpr auto columns() {
        using R = ResponseCouponDto;
        return std::tuple{
            field("id", &R::id),
            field("discountAmount", &R::discountAmount),
            field("discountPercent", &R::discountPercent),
            field("barcode", &R::barcode),
            field("validFromDate", &R::validFromDate),
            field("validToDate", &R::validToDate),
            field("useDate", &R::useDate),
            field("customerId", &R::customerId),
            field("createdAt", &R::createdAt),
            field("updatedAt", &R::updatedAt),
            field("invoiceId", &R::invoiceId),
            field("maxAmountDiscount", &R::maxAmountDiscount),
            field("amountInvoiceCondition", &R::amountInvoiceCondition),
            field("dayOfWeekUsed", &R::dayOfWeekUsed, nullable(DayCodeListCodec{})),
            field("applicableProducts", &R::applicableProducts),
            field("applicableStores", &R::applicableStores),
            field("isMultipleUse", &R::isMultipleUse),
            field("content", &R::content),
            field("status", &R::status, CouponStatusFromResponseConverter),
            field("discountType", &R::discountType, nullable(DiscountTypeFromResponseConverter)),
            field("invoiceUsedId", &R::invoiceUsedId),
            field("releaseCondition", &R::releaseCondition, nullable(ReleaseConditionFromResponseConverter)),
            field("name", &R::name)};
    }
};

using ResponseCouponEntity = ResponseCouponDto;

}  // namespace pos
