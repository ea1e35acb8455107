/*
 * Defines the period of a revenue statistic and the text that stands for each value.
 */
#pragma once

#include <string_view>
#include <utility>

#include "domain/core/enum_texts.h"

namespace pos {

// The period of a revenue statistic.
enum class RevenueType { all, monthly };

template <>
struct EnumTexts<RevenueType> {
    static constexpr std::string_view name = "RevenueType";
    // Each enumerator needs its own pair here; nothing derives the texts from the enumeration.
    static constexpr std::pair<RevenueType, std::string_view> values[] = {{RevenueType::all, "all"},
                                                                          {RevenueType::monthly, "monthly"}};
};

}  // namespace pos
