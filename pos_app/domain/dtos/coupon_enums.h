/*
 * Defines the coupon enumerations and the tables that tie their values to database codes and to
 * the store server's texts. The function templates at the end scan the code tables to turn a value
 * into its code, a code into its value, or a value into its log name. Storage goes through these
 * tables and not through the enumerators' own integers, so reordering an enumeration leaves stored
 * codes alone. A new enumerator needs its table lines added by hand; the compiler does not ask for
 * them.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "domain/core/enum_texts.h"

namespace pos {

// The coupon enumerations. The database holds each value as a number code;
// the store server sends the first three as texts.
enum class CouponType { percentage, amount };
enum class CouponReleaseCondition { invoice, product, unconditional };
enum class CouponStatus { active, deActive };
enum class CouponDayOfWeek { mon, tue, wed, thu, fri, sat, sun };

// Each coupon enumeration specialises this with its number codes and the
// names of its values.
template <typename E>
struct EnumCodes;

template <typename E>
struct EnumCode {
    E value;
    int64_t code;
    std::string_view valueName;
};

template <>
struct EnumCodes<CouponType> {
    static constexpr std::string_view name = "CouponType";
    // Codes start at 1 while the enumerators count from 0, so a cast would not do: amount is 1 as
    // an enumerator and 2 in storage.
    static constexpr EnumCode<CouponType> values[] = {{CouponType::percentage, 1, "percentage"},
                                                      {CouponType::amount, 2, "amount"}};
};

template <>
struct EnumCodes<CouponReleaseCondition> {
    static constexpr std::string_view name = "CouponReleaseCondition";
    static constexpr EnumCode<CouponReleaseCondition> values[] = {
        {CouponReleaseCondition::invoice, 1, "invoice"},
        {CouponReleaseCondition::product, 2, "product"},
        {CouponReleaseCondition::unconditional, 3, "unconditional"}};
};

template <>
struct EnumCodes<CouponStatus> {
    static constexpr std::string_view name = "CouponStatus";
    static constexpr EnumCode<CouponStatus> values[] = {{CouponStatus::active, 1, "active"},
                                                        {CouponStatus::deActive, 2, "deActive"}};
};

template <>
struct EnumCodes<CouponDayOfWeek> {
    static constexpr std::string_view name = "CouponDayOfWeek";
    // Day codes start at 0, unlike the other code tables: 0 is Monday, 6 is Sunday and 7 is
    // unknown.
    static constexpr EnumCode<CouponDayOfWeek> values[] = {
        {CouponDayOfWeek::mon, 0, "mon"}, {CouponDayOfWeek::tue, 1, "tue"}, {CouponDayOfWeek::wed, 2, "wed"},
        {CouponDayOfWeek::thu, 3, "thu"}, {CouponDayOfWeek::fri, 4, "fri"}, {CouponDayOfWeek::sat, 5, "sat"},
        {CouponDayOfWeek::sun, 6, "sun"}};
};

// The store server's texts.
template <>
struct EnumTexts<CouponType> {
    static constexpr std::string_view name = "CouponType";
    // Kept apart from the names in EnumCodes, although the words are the same: those serve the
    // logs, these the exchange with the server.
    static constexpr std::pair<CouponType, std::string_view> values[] = {{CouponType::percentage, "percentage"},
                                                                         {CouponType::amount, "amount"}};
};

template <>
struct EnumTexts<CouponReleaseCondition> {
    static constexpr std::string_view name = "CouponReleaseCondition";
    static constexpr std::pair<CouponReleaseCondition, std::string_view> values[] = {
        {CouponReleaseCondition::invoice, "invoice"},
        {CouponReleaseCondition::product, "product"},
        {CouponReleaseCondition::unconditional, "unconditional"}};
};

template <>
struct EnumTexts<CouponStatus> {
    static constexpr std::string_view name = "CouponStatus";
    static constexpr std::pair<CouponStatus, std::string_view> values[] = {{CouponStatus::active, "active"},
                                                                           {CouponStatus::deActive, "deActive"}};
};

// Gives -1 for a value without a table line; enumFromCode() would not read that back, since no
// table holds -1.
template <typename E>
int64_t enumCode(E value) {
    for (const auto& entry : EnumCodes<E>::values) {
        if (entry.value == value) return entry.code;
    }
    return -1;
}

// Gives none for an unknown code, which coupon_codes::lookUp() turns into an error listing the
// codes of the table.
template <typename E>
std::optional<E> enumFromCode(int64_t code) {
    for (const auto& entry : EnumCodes<E>::values) {
        if (entry.code == code) return entry.value;
    }
    return std::nullopt;
}

// "CouponStatus.active", as logs show a value.
template <typename E>
std::string enumName(E value) {
    for (const auto& entry : EnumCodes<E>::values) {
        if (entry.value == value) return std::string(EnumCodes<E>::name) + "." + std::string(entry.valueName);
    }
    // A value without a table line shows as the bare enumeration name.
    return std::string(EnumCodes<E>::name);
}

}  // namespace pos
