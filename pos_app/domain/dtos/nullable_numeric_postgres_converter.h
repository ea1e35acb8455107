#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "domain/core/json.h"

namespace pos {

// A real kept in a `numeric` column, which travels as a decimal text.
struct NullableNumericPostgresConverter {
    // "155", "12.5": the shortest text that reads back as the same double.
    static std::string decimalText(double value);
    // A decimal text or a number; anything else gives no value.
    static std::optional<double> parse(const Json& v);

    std::optional<double> read(const Json& v, std::string_view) const { return parse(v); }
    Json write(const std::optional<double>& value) const { return value ? Json(decimalText(*value)) : Json(nullptr); }
};

// The same form for a value that must be there: an absent value fails the
// read with a type error, a text that is not a number with a format error.
struct NumericPostgresConverter {
    double read(const Json& v, std::string_view key) const;
    Json write(const double& value) const { return NullableNumericPostgresConverter::decimalText(value); }
};

}  // namespace pos
