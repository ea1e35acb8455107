#pragma once

#include <any>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pos {

// One column of a shared table. The header text style belongs to the screens
// (a Qt type); this layer only carries it for the grids that style their own
// headers, which read it back with std::any_cast.
struct ColumnConfig {
    std::string title;
    std::optional<double> width;  // none: the grid sizes the column
    std::any textStyle;           // empty: the grid's own header style
};

// A table's columns in display order, keyed by the keys of its records' cells.
using ColumnEntries = std::vector<std::pair<std::string, ColumnConfig>>;

}  // namespace pos
