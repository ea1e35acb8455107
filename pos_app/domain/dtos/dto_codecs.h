#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "domain/core/defaulting_codec.h"
#include "domain/core/value_codec.h"

namespace pos {

// Value conversions that several records share beyond the plain ones and
// `OrDefault`: values that write a default in place of null, and a lenient date.

// An optional member written as `fallback` when it holds nothing. With
// `readsFallback` a null also reads as `fallback`. `F` is a literal form of
// the fallback where `T` has none (a text).
template <typename T, typename F = T>
struct AbsentWrittenAs {
    F fallback;
    bool readsFallback = false;
    std::optional<T> read(const Json& v, std::string_view key) const {
        if (v.is_null()) return readsFallback ? std::optional<T>(T(fallback)) : std::nullopt;
        return ValueCodec<T>{}.read(v, key);
    }
    Json write(const std::optional<T>& value) const {
        return value ? ValueCodec<T>{}.write(*value) : ValueCodec<T>{}.write(T(fallback));
    }
};

// A list that reads as empty when null or absent.
template <typename T>
struct ListOrEmpty {
    std::vector<T> read(const Json& v, std::string_view key) const {
        return v.is_null() ? std::vector<T>{} : ValueCodec<std::vector<T>>{}.read(v, key);
    }
    Json write(const std::vector<T>& value) const { return ValueCodec<std::vector<T>>{}.write(value); }
};

// A date and time that never fails the read: anything but a readable ISO-8601
// text gives no value.
struct LenientDateTime {
    std::optional<DateTime> read(const Json& v, std::string_view) const {
        if (!v.is_string()) return std::nullopt;
        return DateTime::tryParse(v.get_ref<const std::string&>());
    }
    Json write(const std::optional<DateTime>& value) const {
        return ValueCodec<std::optional<DateTime>>{}.write(value);
    }
};

// "null" for an absent value, as the records' debug texts show it.
template <typename T>
std::string textOrNull(const std::optional<T>& value) {
    if (!value) return "null";
    if constexpr (std::is_same_v<T, std::string>) {
        return *value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return *value ? "true" : "false";
    } else {
        static_assert(std::is_integral_v<T>, "debug texts show whole numbers only");
        return std::to_string(*value);
    }
}

}  // namespace pos
