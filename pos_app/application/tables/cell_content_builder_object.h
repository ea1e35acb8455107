#pragma once

#include "application/tables/grid_row.h"

namespace pos {

// What a cell is built from: the cell, its row's position among the rows on
// display, how many rows are on display and the record of that row. The
// references hold for the call that receives it.
template <typename Row>
struct CellContentBuilderObject {
    const GridCell& cell;
    int rowIndex;
    int rowCount;
    const Row& row;
};

}  // namespace pos
