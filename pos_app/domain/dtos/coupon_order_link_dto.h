/*
 * Ties a coupon's use on a paid sale to its table row through one list of columns. The terms it
 * shares with the coupon are copied in by writeCouponTerms() and out by readCouponTerms(). The
 * order, product code, store, uuid, cart index and coupon value are not among those terms, so code
 * that builds a link has to set them separately.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "domain/core/record.h"
#include "domain/dtos/coupon_code_converter.h"
#include "domain/dtos/coupon_face_value.h"
#include "domain/dtos/nullable_numeric_postgres_converter.h"
#include "domain/dtos/text_to_list_string_converter.h"

namespace pos {

// One coupon used on a paid sale (table `order_coupon_links`): the coupon as
// it was, the row it stood on and the yen it took off.
struct CouponOrderLinkDto {
    std::string couponCodeRM;
    std::optional<std::string> orderIdRM;
    std::optional<std::string> productCodeRM;
    std::optional<int64_t> storeIdRM;
    // Stored in the column `id`, not in one named after the field.
    std::optional<std::string> uuidRM;
    int64_t cartIndexRM = 0;
    CouponType couponTypeRM = CouponType::percentage;
    // Percent or yen according to couponTypeRM, so the two must be set together.
    double discountAmountRM = 0;
    std::string nameRM;
    std::optional<std::string> subNameRM;  // NULL where another program wrote the link
    std::optional<DateTime> useFromDateRM;
    std::optional<DateTime> useToDateRM;
    std::optional<int64_t> couponValueRM;
    // When absent, readCouponTerms() gives the rebuilt coupon true, whereas an issued coupon that
    // lacks the flag gets false.
    std::optional<bool> isMultipleUseRM;
    std::vector<std::string> applicableProductsRM;
    // Holds what the coupon keeps in its `storeCodes`.
    std::vector<std::string> applicableStoresRM;

    const std::string& couponCode() const { return couponCodeRM; }
    const std::optional<std::string>& uuid() const { return uuidRM; }
    int64_t cartIndex() const { return cartIndexRM; }
    CouponType couponType() const { return couponTypeRM; }
    double discountAmount() const { return discountAmountRM; }
    const std::optional<int64_t>& couponValue() const { return couponValueRM; }

    // Refuses a face value the pricing rules cannot apply (RecordArgumentError).
    void checkRead() const { checkCouponFaceValue(couponTypeRM, discountAmountRM, couponCodeRM); }

    // The coupon type has to be a JSON integer here: 2 gives amount, while the text "2", which the
    // coupon's own column accepts, fails with RecordTypeError. Each line pairs a column name with
    // a field, so renaming a field is harmless but the text must stay the table's column name.
    static constexpr auto columns() {
        return std::tuple{
            field("coupon_code", &CouponOrderLinkDto::couponCodeRM),
            field("order_id", &CouponOrderLinkDto::orderIdRM),
            field("product_code", &CouponOrderLinkDto::productCodeRM),
            field("store_id", &CouponOrderLinkDto::storeIdRM),
            field("id", &CouponOrderLinkDto::uuidRM),
            field("cart_index", &CouponOrderLinkDto::cartIndexRM),
            field("coupon_type", &CouponOrderLinkDto::couponTypeRM, StoredCodeConverter<CouponType>{}),
            field("discount_amount", &CouponOrderLinkDto::discountAmountRM, NumericPostgresConverter{}),
            field("name", &CouponOrderLinkDto::nameRM),
            field("sub_name", &CouponOrderLinkDto::subNameRM),
            field("use_from_date", &CouponOrderLinkDto::useFromDateRM),
            field("use_to_date", &CouponOrderLinkDto::useToDateRM),
            field("coupon_value", &CouponOrderLinkDto::couponValueRM),
            field("is_multiple_use", &CouponOrderLinkDto::isMultipleUseRM),
            field("applicable_products", &CouponOrderLinkDto::applicableProductsRM, TextToListStringOrEmptyConverter{}),
            field("applicable_stores", &CouponOrderLinkDto::applicableStoresRM, TextToListStringOrEmptyConverter{})};
    }
};

}  // namespace pos
