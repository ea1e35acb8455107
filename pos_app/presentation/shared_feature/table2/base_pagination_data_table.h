#pragma once

#include <memory>

#include "presentation/shared_feature/table2/base_data_table.h"
#include "presentation/shared_feature/table2/base_pagination_data_grid.h"

namespace pos {

// The table of the paged finders: a BaseDataTable over a paged grid that
// grows at its end.
class BasePaginationDataTable : public BaseDataTable {
public:
    BasePaginationDataTable(std::shared_ptr<TableSource> source, BasePaginationDataGrid* grid,
                            QWidget* parent = nullptr)
        : BaseDataTable(std::move(source), grid, parent) {}
};

}  // namespace pos
