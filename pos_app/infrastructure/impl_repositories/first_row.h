#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "domain/core/state_error.h"

namespace pos {

// The first row of a result that must have one: a write that stored nothing
// is a failure, not a default value.
template <typename T>
T firstRow(std::vector<T> rows) {
    if (rows.empty()) throw StateError("No element");
    return std::move(rows.front());
}

// The first row of a result that may be empty.
template <typename T>
std::optional<T> firstRowOrNone(std::vector<T> rows) {
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

}  // namespace pos
