#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "domain/core/date_time.h"
#include "domain/core/enum_texts.h"
#include "domain/core/json.h"
#include "domain/core/record_errors.h"

namespace pos {

// How one kind of value is read from and written to a record's map. `read`
// receives null for an absent key. A codec for a member that is not optional
// treats null as a required value that is missing.
template <typename T>
struct ValueCodec;

namespace detail {

inline std::string kindOf(const Json& v) { return v.type_name(); }

[[noreturn]] inline void typeError(std::string_view key, std::string_view expected, const Json& v) {
    throw RecordTypeError("type error: \"" + std::string(key) + "\" expects " + std::string(expected) + ", found " +
                          kindOf(v));
}

[[noreturn]] inline void outOfRange(std::string_view key) {
    throw RecordTypeError("type error: \"" + std::string(key) + "\" holds a number out of range");
}

template <typename T>
concept HasColumns = requires {
    T::columns();
};

}  // namespace detail

template <typename T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct ValueCodec<T> {
    // A real is truncated toward zero, as the stored forms count whole yen and
    // ids. A number the member cannot hold fails rather than wrapping.
    T read(const Json& v, std::string_view key) const {
        if (v.is_number_unsigned()) {
            const uint64_t u = v.get<uint64_t>();
            if (!std::in_range<T>(u)) detail::outOfRange(key);
            return static_cast<T>(u);
        }
        if (v.is_number_integer()) {
            const int64_t i = v.get<int64_t>();
            if (!std::in_range<T>(i)) detail::outOfRange(key);
            return static_cast<T>(i);
        }
        if (v.is_number_float()) {
            // The bounds are powers of two, so both are exact doubles: -2^63 fits
            // an int64_t, 2^63 does not.
            constexpr int bits = std::numeric_limits<T>::digits;
            const double upper = std::ldexp(1.0, bits);
            const double lower = std::is_signed_v<T> ? -upper : 0.0;
            const double d = std::trunc(v.get<double>());
            if (!std::isfinite(d) || d < lower || d >= upper) detail::outOfRange(key);
            return static_cast<T>(d);
        }
        detail::typeError(key, "an integer", v);
    }
    Json write(const T& value) const { return value; }
};

template <>
struct ValueCodec<double> {
    double read(const Json& v, std::string_view key) const {
        if (v.is_number()) return v.get<double>();
        detail::typeError(key, "a number", v);
    }
    Json write(const double& value) const { return value; }
};

template <>
struct ValueCodec<bool> {
    bool read(const Json& v, std::string_view key) const {
        if (v.is_boolean()) return v.get<bool>();
        detail::typeError(key, "a boolean", v);
    }
    Json write(const bool& value) const { return value; }
};

template <>
struct ValueCodec<std::string> {
    std::string read(const Json& v, std::string_view key) const {
        if (v.is_string()) return v.get<std::string>();
        detail::typeError(key, "a text", v);
    }
    Json write(const std::string& value) const { return value; }
};

template <>
struct ValueCodec<DateTime> {
    DateTime read(const Json& v, std::string_view key) const {
        if (!v.is_string()) detail::typeError(key, "a date and time text", v);
        return DateTime::parse(v.get_ref<const std::string&>());
    }
    Json write(const DateTime& value) const { return value.toIso8601String(); }
};

template <StoredEnum E>
struct ValueCodec<E> {
    E read(const Json& v, std::string_view key) const {
        if (!v.is_string()) detail::typeError(key, "a text", v);
        const auto& text = v.get_ref<const std::string&>();
        if (auto value = enumFromText<E>(text)) return *value;
        throw RecordArgumentError("argument error: \"" + text + "\" is not a " + std::string(EnumTexts<E>::name) +
                                  " value; supported: " + supportedEnumTexts<E>());
    }
    Json write(const E& value) const { return std::string(enumText(value)); }
};

template <typename T>
struct ValueCodec<std::optional<T>> {
    std::optional<T> read(const Json& v, std::string_view key) const {
        if (v.is_null()) return std::nullopt;
        return ValueCodec<T>{}.read(v, key);
    }
    Json write(const std::optional<T>& value) const { return value ? ValueCodec<T>{}.write(*value) : Json(nullptr); }
};

template <typename T>
struct ValueCodec<std::vector<T>> {
    std::vector<T> read(const Json& v, std::string_view key) const {
        if (!v.is_array()) detail::typeError(key, "a list", v);
        std::vector<T> out;
        out.reserve(v.size());
        for (const auto& item : v) out.push_back(ValueCodec<T>{}.read(item, key));
        return out;
    }
    Json write(const std::vector<T>& values) const {
        Json out = Json::array();
        for (const auto& item : values) out.push_back(ValueCodec<T>{}.write(item));
        return out;
    }
};

// A required value that is absent: every plain codec above fails on null with
// a type error, since null is never an integer, real, text, boolean or date.

}  // namespace pos
