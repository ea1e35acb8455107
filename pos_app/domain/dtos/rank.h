/*
 * Names the product ranks of the sale report and gives the generic enum code their texts.
 */
#pragma once

#include <string_view>
#include <utility>

#include "domain/core/enum_texts.h"

namespace pos {

// The rank of a product in the sale report.
enum class Rank { A, B, C, D, E, normal, strategic };

template <>
struct EnumTexts<Rank> {
    // The part before the dot in a rank's text form, as in "Rank.A".
    static constexpr std::string_view name = "Rank";
    // The texts repeat the enumerators' names. The compiler does not notice a rank missing here,
    // so add an entry with each new one.
    static constexpr std::pair<Rank, std::string_view> values[] = {{Rank::A, "A"},
                                                                   {Rank::B, "B"},
                                                                   {Rank::C, "C"},
                                                                   {Rank::D, "D"},
                                                                   {Rank::E, "E"},
                                                                   {Rank::normal, "normal"},
                                                                   {Rank::strategic, "strategic"}};
};

}  // namespace pos
