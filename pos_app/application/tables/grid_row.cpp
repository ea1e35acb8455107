/*
 * Flattens a record's JSON object into named cells, found again by a linear search, and turns
 * values into text.
 */
#include "application/tables/grid_row.h"

#include <algorithm>

namespace pos {

const GridCell* GridRow::cell(std::string_view column) const {
    auto it = std::find_if(cells.begin(), cells.end(), [&](const GridCell& c) { return c.columnName == column; });
    // Points into `cells`, so it is valid only while that vector is unchanged.
    return it == cells.end() ? nullptr : &*it;
}

GridRow gridRowOf(const Json& cells) {
    GridRow row;
    if (!cells.is_object()) return row;
    row.cells.reserve(cells.size());
    for (const auto& [key, value] : cells.items()) row.cells.push_back(GridCell{key, value});
    return row;
}

std::string cellText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return {};
    // dump() would quote a text and print null as a word, hence the earlier returns; 12 gives
    // "12".
    return value.dump();
}

}  // namespace pos
