/*
 * Converts between doubles and decimal texts through to_chars and from_chars, which ignore the
 * locale, so the decimal separator is always a point. Parsing reports failure as no value, and the
 * strict converter turns that into an exception.
 */
#include "domain/dtos/nullable_numeric_postgres_converter.h"

#include <charconv>
#include <cmath>

#include "domain/core/record_errors.h"

namespace pos {

std::string NullableNumericPostgresConverter::decimalText(double value) {
    // The shortest form of a double fits well within 64 characters, so the error code is not
    // checked.
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

std::optional<double> NullableNumericPostgresConverter::parse(const Json& v) {
    if (v.is_number()) return v.get<double>();
    if (!v.is_string()) return std::nullopt;
    const auto& text = v.get_ref<const std::string&>();
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::nullopt;
    const auto last = text.find_last_not_of(" \t\r\n");
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // from_chars does not accept a leading plus, so "+12.5" is read from the 1.
    if (*begin == '+') ++begin;
    double value = 0;
    const auto [stop, ec] = std::from_chars(begin, end, value);
    // Trailing characters fail, as in "12x", where parsing stops at the x. The finite check is
    // needed because from_chars accepts "inf" and "nan".
    if (ec != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

double NumericPostgresConverter::read(const Json& v, std::string_view key) const {
    // Tested before parsing, since parse gives no value for null either and the two errors could
    // not be told apart.
    if (v.is_null()) throw RecordTypeError("type error: \"" + std::string(key) + "\" expects a number, found null");
    if (auto value = NullableNumericPostgresConverter::parse(v)) return *value;
    throw RecordFormatError("format error: \"" + std::string(key) + "\" holds " + v.dump() + ", not a number");
}

}  // namespace pos
