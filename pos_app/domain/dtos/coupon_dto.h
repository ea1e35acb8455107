#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "domain/core/defaulting_codec.h"
#include "domain/core/record.h"
#include "domain/dtos/coupon_code_converter.h"
#include "domain/dtos/coupon_day_of_week_used_converter.h"
#include "domain/dtos/coupon_enums.h"
#include "domain/dtos/nullable_numeric_postgres_converter.h"
#include "domain/dtos/text_to_list_string_converter.h"

namespace pos {

struct ResponseCouponDto;

// A value kept exactly as it was read (null for none).
struct RawValueCodec {
    Json read(const Json& v, std::string_view) const { return v; }
    Json write(const Json& value) const { return value; }
};

// A coupon that the store server issued (table `coupons`). `discountAmount`
// is its face value: percent for a percentage coupon, yen for an amount one.
// Equality of coupons is identity.
struct CouponDto {
    int64_t idRM = 0;
    std::string codeRM;
    std::string nameRM;
    std::optional<std::string> subNameRM;
    CouponType couponTypeRM = CouponType::percentage;
    double discountAmountRM = 0;
    std::optional<double> maxDiscountAmountRM;
    std::optional<CouponReleaseCondition> releaseConditionRM;
    std::optional<double> amountConditionRM;
    std::optional<DateTime> useFromDateRM;
    std::optional<DateTime> useToDateRM;
    std::optional<DateTime> validFromDateRM;
    std::optional<DateTime> validToDateRM;
    bool isMultipleUseRM = false;
    std::optional<std::string> contentRM;
    CouponStatus statusRM = CouponStatus::active;
    Json customerIdRM;  // as stored; null when absent
    std::optional<std::string> invoiceIdRM;
    std::optional<std::vector<CouponDayOfWeek>> dayOfWeekRM = std::vector<CouponDayOfWeek>{};
    std::vector<std::string> applicableProductsRM;
    std::vector<std::string> storeCodes;  // constructor parameter applicableStoresRM
    std::optional<std::string> urlImage;  // not stored; set once the picture's address is known
    std::optional<std::string> remoteImageUrlRM;
    bool isMultipleProductRM = false;

    int64_t id() const { return idRM; }
    const std::string& code() const { return codeRM; }
    const std::string& name() const { return nameRM; }
    CouponType couponType() const { return couponTypeRM; }
    double discountAmount() const { return discountAmountRM; }

    // The face value truncated, for a percentage coupon only.
    std::optional<int64_t> percentage() const;
    // The face value, for an amount coupon only.
    std::optional<double> amount() const;
    // The fraction of the price that remains; a coupon of another kind has
    // none and fails with NullValueError.
    double floatPercentage() const;
    bool isPercentageCoupon() const { return percentage().has_value(); }
    bool isAmountCoupon() const { return amount().has_value(); }

    // Both use dates must be there (NullValueError otherwise).
    DateTimeRange usageTimeRange() const;
    // An absent validity date stands for `now`.
    DateTimeRange validTimeRange(const DateTime& now) const;
    void setImageUrl(std::string url);

    std::string toString() const;

    // Refuses a face value the pricing rules cannot apply (RecordArgumentError).
    void checkRead() const;

    // The register's record of a coupon the store server issued: its use
    // dates are its validity dates, a face value absent as an amount is read
    // as a percent, then 0. An issued coupon without a discount type fails
    // with NullValueError.
    static CouponDto fromResponse(const ResponseCouponDto& issued);

    static constexpr auto columns() {
        return std::tuple{
            field("id", &CouponDto::idRM),
            field("code", &CouponDto::codeRM),
            field("name", &CouponDto::nameRM),
            field("sub_name", &CouponDto::subNameRM),
            field("coupon_type", &CouponDto::couponTypeRM, TextCodeConverter<CouponType>{}),
            field("discount_amount", &CouponDto::discountAmountRM, NumericPostgresConverter{}),
            field("max_discount_amount", &CouponDto::maxDiscountAmountRM, NullableNumericPostgresConverter{}),
            field("release_condition", &CouponDto::releaseConditionRM,
                  OptionalTextCodeConverter<CouponReleaseCondition>{}),
            field("amount_condition", &CouponDto::amountConditionRM, NullableNumericPostgresConverter{}),
            field("use_from_date", &CouponDto::useFromDateRM),
            field("use_to_date", &CouponDto::useToDateRM),
            field("valid_from_date", &CouponDto::validFromDateRM),
            field("valid_to_date", &CouponDto::validToDateRM),
            field("is_multiple_use", &CouponDto::isMultipleUseRM),
            field("content", &CouponDto::contentRM),
            field("status", &CouponDto::statusRM, TextCodeConverter<CouponStatus>{}),
            field("customer_id", &CouponDto::customerIdRM, RawValueCodec{}),
            field("invoice_id", &CouponDto::invoiceIdRM),
            field("day_of_week_used", &CouponDto::dayOfWeekRM, CouponDayOfWeekUsedConverter{}),
            field("applicable_products", &CouponDto::applicableProductsRM, TextToListStringConverter{}),
            field("applicable_stores", &CouponDto::storeCodes, TextToListStringConverter{}),
            field("remote_image_url", &CouponDto::remoteImageUrlRM),
            field("is_multiple_product", &CouponDto::isMultipleProductRM, OrDefault<bool>{false})};
    }
};

}  // namespace pos
