/*
 * Splits a text at its commas into day codes and joins the codes back, leaving the trimming,
 * number reading and code lookup to the shared coupon code functions.
 */
#include "domain/dtos/coupon_day_of_week_used_converter.h"

#include <charconv>
#include <string>

#include "domain/core/record_errors.h"
#include "domain/dtos/coupon_code_converter.h"

namespace pos {

CouponDayOfWeekUsedConverter::Days CouponDayOfWeekUsedConverter::read(const Json& v, std::string_view key) const {
    std::vector<CouponDayOfWeek> days;
    if (v.is_null()) return days;
    // A bare number fails here even when it is a valid day code.
    if (!v.is_string()) {
        throw RecordTypeError("type error: \"" + std::string(key) + "\" expects a text of day codes, found " +
                              v.type_name());
    }
    const auto& text = v.get_ref<const std::string&>();
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const std::string segment = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // The segment keeps its blanks, which readStringToInt() trims: "0, 2" splits into "0" and
        // " 2" and gives mon and wed.
        const auto code = coupon_codes::readStringToInt(Json(segment));
        // A blank segment has no code either, so a trailing comma fails the whole text.
        if (!code) {
            throw RecordFormatError("format error: \"" + std::string(key) + "\" holds \"" + segment +
                                    "\", not a day code");
        }
        days.push_back(coupon_codes::lookUp<CouponDayOfWeek>(*code));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return days;
}

Json CouponDayOfWeekUsedConverter::write(const Days& days) const {
    if (!days || days->empty()) return nullptr;
    std::string text;
    for (const auto day : *days) {
        if (!text.empty()) text += ", ";
        text += std::to_string(enumCode(day));
    }
    return text;
}

}  // namespace pos
