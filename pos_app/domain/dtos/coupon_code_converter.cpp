/*
 * Turns a column value into a whole-number code, or none, and words the errors for a missing or
 * unknown code, so that each converter decides for itself whether having no code is a failure.
 */
#include "domain/dtos/coupon_code_converter.h"

#include <charconv>

namespace pos::coupon_codes {

std::optional<int64_t> readStringToInt(const Json& v) {
    if (v.is_null()) return std::nullopt;
    std::string text = v.is_string() ? v.get<std::string>() : v.dump();
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::nullopt;
    const auto last = text.find_last_not_of(" \t\r\n");
    std::string_view digits(text.data() + first, last - first + 1);
    // std::from_chars takes a minus sign but no plus, so a leading plus is dropped first.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text must be used up: "12a" and "2.0" give none, as does a number beyond int64_t.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

void unknownCode(std::string_view enumName, int64_t code, const std::string& supported) {
    throw RecordArgumentError("argument error: " + std::to_string(code) + " is not a " + std::string(enumName) +
                              " code; supported: " + supported);
}

void missingCode(std::string_view key, const Json& v) {
    throw RecordTypeError("type error: \"" + std::string(key) + "\" expects a number code, found " +
                          (v.is_string() ? "the text " + v.dump() : std::string(v.type_name())));
}

}  // namespace pos::coupon_codes
