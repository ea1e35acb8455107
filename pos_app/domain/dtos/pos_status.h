/*
 * Names the states of a register and gives the generic enum code their texts, in a single table
 * that a new state has to join.
 */
#pragma once

#include <string_view>
#include <utility>

#include "domain/core/enum_texts.h"

namespace pos {

// Whether a register is open.
enum class PosStatus { active, closed };

template <>
struct EnumTexts<PosStatus> {
    static constexpr std::string_view name = "PosStatus";
    static constexpr std::pair<PosStatus, std::string_view> values[] = {{PosStatus::active, "active"},
                                                                        {PosStatus::closed, "closed"}};
};

}  // namespace pos
