#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "domain/core/json.h"
#include "domain/core/record_errors.h"
#include "domain/core/value_codec.h"
#include "domain/dtos/coupon_enums.h"

namespace pos {

namespace coupon_codes {

// The column value turned into text and read as a whole number: 2 and "2"
// both give 2; null, or a text that is not a whole number, gives none.
std::optional<int64_t> readStringToInt(const Json& v);

[[noreturn]] void unknownCode(std::string_view enumName, int64_t code, const std::string& supported);

template <typename E>
E lookUp(int64_t code) {
    if (auto value = enumFromCode<E>(code)) return *value;
    std::string supported;
    for (const auto& entry : EnumCodes<E>::values) {
        if (!supported.empty()) supported += ", ";
        supported += std::to_string(entry.code);
    }
    unknownCode(EnumCodes<E>::name, code, supported);
}

[[noreturn]] void missingCode(std::string_view key, const Json& v);

}  // namespace coupon_codes

// A required coupon enumeration stored as a number code, read through its
// text so that a text column serves too.
template <typename E>
struct TextCodeConverter {
    E read(const Json& v, std::string_view key) const {
        auto code = coupon_codes::readStringToInt(v);
        if (!code) coupon_codes::missingCode(key, v);
        return coupon_codes::lookUp<E>(*code);
    }
    Json write(const E& value) const { return enumCode(value); }
};

// An optional coupon enumeration stored as a number code; no code gives no value.
template <typename E>
struct OptionalTextCodeConverter {
    std::optional<E> read(const Json& v, std::string_view) const {
        auto code = coupon_codes::readStringToInt(v);
        if (!code) return std::nullopt;
        return coupon_codes::lookUp<E>(*code);
    }
    Json write(const std::optional<E>& value) const { return value ? Json(enumCode(*value)) : Json(nullptr); }
};

// A required enumeration whose stored value is the number code itself.
template <typename E>
struct StoredCodeConverter {
    E read(const Json& v, std::string_view key) const {
        if (!v.is_number_integer() && !v.is_number_unsigned()) coupon_codes::missingCode(key, v);
        return coupon_codes::lookUp<E>(ValueCodec<int64_t>{}.read(v, key));
    }
    Json write(const E& value) const { return enumCode(value); }
};

}  // namespace pos
