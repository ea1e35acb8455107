/*
 * Converts between a comma-separated text of day codes and a list of weekdays. Reading is strict:
 * one bad chunk throws and no partial list is returned.
 */
#include "domain/dtos/response_coupon_codecs.h"

#include <cctype>
#include <charconv>

namespace pos {

std::vector<CouponDayOfWeek> DayCodeListCodec::read(const Json& v, std::string_view key) const {
    if (!v.is_string()) detail::typeError(key, "a day text", v);
    const auto& text = v.get_ref<const std::string&>();
    std::vector<CouponDayOfWeek> days;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // The chunk is a view into the text owned by v, not a copy. For "0, 2" the first chunk is
        // "0"; the second is " 2", trimmed to "2" because from_chars accepts no leading space.
        std::string_view chunk(text.data() + start, (comma == std::string::npos ? text.size() : comma) - start);
        while (!chunk.empty() && std::isspace(static_cast<unsigned char>(chunk.front()))) chunk.remove_prefix(1);
        while (!chunk.empty() && std::isspace(static_cast<unsigned char>(chunk.back()))) chunk.remove_suffix(1);
        int code = 0;
        const auto [end, error] = std::from_chars(chunk.data(), chunk.data() + chunk.size(), code);
        // from_chars stops at the first character it cannot use, so "1x" is caught by the end
        // check and an overflowing number by the error code. An empty text or a trailing comma
        // gives an empty chunk, which also throws.
        if (chunk.empty() || error != std::errc() || end != chunk.data() + chunk.size()) {
            throw RecordFormatError("format error: \"" + std::string(key) + "\" holds the day chunk \"" +
                                    std::string(chunk) + "\", which is not a whole number");
        }
        // The range check must precede the cast, which would accept any int.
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
