#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "domain/core/value_codec.h"
#include "domain/dtos/coupon_enums.h"

namespace pos {

// Reads an enumeration from the name the store server sends and writes the
// value's name back. A name outside the table fails with
// "unknown status string: " and the text, whatever the enumeration.
template <typename E, size_t N>
struct ResponseNameCodec {
    std::array<std::pair<E, std::string_view>, N> names;

    E read(const Json& v, std::string_view key) const {
        if (!v.is_string()) detail::typeError(key, "a text", v);
        const auto& text = v.get_ref<const std::string&>();
        for (const auto& [value, name] : names) {
            if (name == text) return value;
        }
        throw RecordArgumentError("unknown status string: " + text);
    }
    Json write(const E& value) const {
        for (const auto& [v, name] : names) {
            if (v == value) return std::string(name);
        }
        return nullptr;
    }
};

inline constexpr ResponseNameCodec<CouponStatus, 2> CouponStatusFromResponseConverter{
    {{{CouponStatus::active, "active"}, {CouponStatus::deActive, "deActive"}}}};

inline constexpr ResponseNameCodec<CouponType, 2> DiscountTypeFromResponseConverter{
    {{{CouponType::amount, "amount"}, {CouponType::percentage, "percentage"}}}};

inline constexpr ResponseNameCodec<CouponReleaseCondition, 3> ReleaseConditionFromResponseConverter{
    {{{CouponReleaseCondition::product, "product"},
      {CouponReleaseCondition::invoice, "invoice"},
      {CouponReleaseCondition::unconditional, "unconditional"}}}};

// A list of weekdays as day codes 0 (Monday) to 6 (Sunday) in one text,
// separated by commas on reading and by ", " on writing.
struct DayCodeListCodec {
    std::vector<CouponDayOfWeek> read(const Json& v, std::string_view key) const;
    Json write(const std::vector<CouponDayOfWeek>& days) const;
};

// Lets a codec for a value also read and write null as no value.
template <typename Codec>
struct NullableCodec {
    Codec codec;

    template <typename T = decltype(std::declval<Codec>().read(Json(), std::string_view()))>
    std::optional<T> read(const Json& v, std::string_view key) const {
        if (v.is_null()) return std::nullopt;
        return codec.read(v, key);
    }
    template <typename T>
    Json write(const std::optional<T>& value) const {
        return value ? codec.write(*value) : Json(nullptr);
    }
};

template <typename Codec>
constexpr NullableCodec<Codec> nullable(Codec codec) {
    return NullableCodec<Codec>{codec};
}

}  // namespace pos
