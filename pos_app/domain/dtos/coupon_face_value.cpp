/*
 * Tests a coupon's face value against the range of its type and throws, with the value spelled
 * out, when it falls outside.
 */
#include "domain/dtos/coupon_face_value.h"

#include <cmath>
#include <string>

#include "domain/core/record_errors.h"
#include "domain/dtos/nullable_numeric_postgres_converter.h"

namespace pos {

void checkCouponFaceValue(CouponType type, double discountAmount, std::string_view code) {
    // 2^63: the first amount that no longer fits the int64_t yen of a bill.
    const double upper = type == CouponType::percentage ? 100.0 : std::ldexp(1.0, 63);
    // The percent limit is included, the yen limit is not: 100 percent passes, 2^63 yen fails. NaN
    // and the infinities already fail at std::isfinite().
    const bool inRange = std::isfinite(discountAmount) && discountAmount >= 0 &&
                         (type == CouponType::percentage ? discountAmount <= upper : discountAmount < upper);
    if (inRange) return;
    // An infinite value is also shown as "not a number".
    const std::string shown =
        std::isfinite(discountAmount) ? NullableNumericPostgresConverter::decimalText(discountAmount) : "not a number";
    throw RecordArgumentError(
        "argument error: \"discount_amount\" of coupon " + std::string(code) + " is " + shown +
        (type == CouponType::percentage ? ", outside 0 to 100 percent" : ", not an amount of yen from 0"));
}

}  // namespace pos
