/*
 * Names the states of a sale and gives the generic enum code their texts through a specialisation
 * of EnumTexts. A new state needs an entry in both tables.
 */
#pragma once

#include <string_view>
#include <utility>

#include "domain/core/enum_texts.h"

namespace pos {

// The state of a sale.
enum class OrderStatus { initial, incomplete, complete };

template <>
struct EnumTexts<OrderStatus> {
    static constexpr std::string_view name = "OrderStatus";
    static constexpr std::pair<OrderStatus, std::string_view> values[] = {{OrderStatus::initial, "initialize"},
                                                                          {OrderStatus::incomplete, "incomplete"},
                                                                          {OrderStatus::complete, "complete"}};
    // Differs from `values` in one entry: OrderStatus::initial is "initial" here but "initialize"
    // there, so neither table can stand in for the other.
    static constexpr std::pair<OrderStatus, std::string_view> valueNames[] = {{OrderStatus::initial, "initial"},
                                                                              {OrderStatus::incomplete, "incomplete"},
                                                                              {OrderStatus::complete, "complete"}};
};

}  // namespace pos
