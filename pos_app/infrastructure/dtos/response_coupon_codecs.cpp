/*
 * Converts between a comma-separated text of day codes and a list of weekdays. The codes are the
 * positions in CouponDayOfWeek, so reordering that enum would change the meaning of stored texts.
 */
#include "infrastructure/dtos/response_coupon_codecs.h"

#include <cctype>
#include <charconv>

namespace pos {

// Reads "1, 3" as tue and thu. Order and duplicates are kept, and one bad piece rejects the whole
// text.
std::vector<CouponDayOfWeek> DayCodeListCodec::read(const Json& v, std::string_view key) const {
    if (!v.is_string()) detail::typeError(key, "a day text", v);
    const auto& text = v.get_ref<const std::string&>();
    std::vector<CouponDayOfWeek> days;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        std::string_view piece(text.data() + start, (comma == std::string::npos ? text.size() : comma) - start);
        while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.front()))) piece.remove_prefix(1);
        while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.back()))) piece.remove_suffix(1);
        int code = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), code);
        // from_chars stops at the first character it cannot use, so the end check refuses "3x". An
        // empty piece, as from "1,,2" or a trailing comma, is refused too.
        if (piece.empty() || error != std::errc() || end != piece.data() + piece.size()) {
            throw RecordFormatError("format error: \"" + std::string(key) + "\" holds the day piece \"" +
                                    std::string(piece) + "\", which is not a whole number");
        }
        // Checked before the cast, which would accept any number.
        if (code < 0 || code > 6) {
            throw RecordArgumentError("argument error: " + std::to_string(code) +
                                      " is not a CouponDayOfWeek code; supported: 0, 1, 2, 3, 4, 5, 6");
        }
        days.push_back(static_cast<CouponDayOfWeek>(code));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return days;
}

Json DayCodeListCodec::write(const std::vector<CouponDayOfWeek>& days) const {
    std::string text;
    for (const auto day : days) {
        if (!text.empty()) text += ", ";
        text += std::to_string(static_cast<int>(day));
    }
    return text;
}

}  // namespace pos
