/*
 * Defines the two flyer states and pairs each with its text; a new state needs its own entry in
 * the values table too.
 */
#pragma once

#include <string_view>
#include <utility>

#include "domain/core/enum_texts.h"

namespace pos {

enum class FlyerStatus { active, inActive };

template <>
struct EnumTexts<FlyerStatus> {
    static constexpr std::string_view name = "FlyerStatus";
    static constexpr std::pair<FlyerStatus, std::string_view> values[] = {{FlyerStatus::active, "active"},
                                                                          {FlyerStatus::inActive, "inActive"}};
};

}  // namespace pos
