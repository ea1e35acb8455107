#pragma once

#include <memory>

#include "presentation/shared_feature/table2/base_data_table.h"

namespace pos {

// A table over a fixed list (a SimpleTableManager): it shows its grid at once
// and loads nothing.
class SimpleDataTable : public BaseDataTable {
public:
    explicit SimpleDataTable(std::shared_ptr<TableSource> source, BaseDataGrid* grid = nullptr,
                             QWidget* parent = nullptr)
        : BaseDataTable(std::move(source), grid, false, parent) {}
};

}  // namespace pos
