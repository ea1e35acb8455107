#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "domain/core/json.h"

namespace pos {

// One cell of a grid row: the column it belongs to and its value.
struct GridCell {
    std::string columnName;
    Json value;

    bool operator==(const GridCell&) const = default;
};

// One record as a grid row: its cells in the order its record lists them.
// Cells meet their columns by key, so that order does not decide where a cell shows.
struct GridRow {
    std::vector<GridCell> cells;

    // The record's cell for `column`; none when the record has no such key.
    const GridCell* cell(std::string_view column) const;

    bool operator==(const GridRow&) const = default;
};

// The grid row of a record's cell map (its getRows); anything but a map gives no cells.
GridRow gridRowOf(const Json& cells);

// The text the default cell shows for a value: a text as it is, nothing for
// null, numbers and flags in their plain form.
std::string cellText(const Json& value);

}  // namespace pos
