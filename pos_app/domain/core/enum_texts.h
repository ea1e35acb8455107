#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace pos {

// Each enumeration with a stored form specialises this with
//   static constexpr std::pair<E, std::string_view> values[] = {...};
//   static constexpr std::string_view name = "E";
// and, where a value's name differs from its stored text,
//   static constexpr std::pair<E, std::string_view> valueNames[] = {...};
template <typename E>
struct EnumTexts;

template <typename E>
concept StoredEnum = requires {
    EnumTexts<E>::values;
};

template <StoredEnum E>
std::string_view enumText(E value) {
    for (const auto& [v, text] : EnumTexts<E>::values) {
        if (v == value) return text;
    }
    return {};
}

template <StoredEnum E>
std::optional<E> enumFromText(std::string_view text) {
    for (const auto& [v, t] : EnumTexts<E>::values) {
        if (t == text) return v;
    }
    return std::nullopt;
}

// The text form that logs and plain table cells show: "E.valueName".
template <StoredEnum E>
std::string enumToString(E value) {
    std::string_view valueName;
    if constexpr (requires { EnumTexts<E>::valueNames; }) {
        for (const auto& [v, n] : EnumTexts<E>::valueNames) {
            if (v == value) valueName = n;
        }
    } else {
        valueName = enumText(value);
    }
    return std::string(EnumTexts<E>::name) + "." + std::string(valueName);
}

// "a, b, c": the supported texts, for error messages.
template <StoredEnum E>
std::string supportedEnumTexts() {
    std::string list;
    for (const auto& entry : EnumTexts<E>::values) {
        if (!list.empty()) list += ", ";
        list += entry.second;
    }
    return list;
}

}  // namespace pos
