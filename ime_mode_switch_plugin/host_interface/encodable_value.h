/*
 * Holds one channel value as a variant of null, a scalar, text, bytes, a list or a map, where
 * lists and maps nest further values. Implicit constructors pick the alternative from the
 * argument's type, and readers test it with is before calling get, or visit the whole variant.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace ime_mode_switch {

// Declared ahead because the list and map aliases name the type while it is still incomplete,
// which std::vector permits.
class EncodableValue;
using EncodableList = std::vector<EncodableValue>;
// Key order is kept as sent.
using EncodableMap = std::vector<std::pair<EncodableValue, EncodableValue>>;
using ByteList = std::vector<std::uint8_t>;

// A value that the standard codec carries over a channel.
class EncodableValue {
public:
    using Variant = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string, ByteList,
                                 EncodableList, EncodableMap>;

    EncodableValue() = default;
    EncodableValue(bool value) : value_(value) {}
    EncodableValue(std::int32_t value) : value_(value) {}
    EncodableValue(std::int64_t value) : value_(value) {}
    EncodableValue(double value) : value_(value) {}
    EncodableValue(std::string value) : value_(std::move(value)) {}
    // Without this a literal would become a bool.
    EncodableValue(const char* value) : value_(std::string(value)) {}
    EncodableValue(ByteList value) : value_(std::move(value)) {}
    EncodableValue(EncodableList value) : value_(std::move(value)) {}
    EncodableValue(EncodableMap value) : value_(std::move(value)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }

    template <typename T>
    bool is() const {
        return std::holds_alternative<T>(value_);
    }

    // T must be exactly the held alternative, or std::get throws std::bad_variant_access: a value
    // built from std::int32_t is not readable as std::int64_t.
    template <typename T>
    const T& get() const {
        return std::get<T>(value_);
    }

    const Variant& variant() const { return value_; }

    // Maps are equal only with their entries in the same order, and a NaN double is unequal even
    // to itself.
    bool operator==(const EncodableValue& other) const;

private:
    Variant value_;
};

}  // namespace ime_mode_switch
