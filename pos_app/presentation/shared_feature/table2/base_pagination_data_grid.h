#pragma once

#include <memory>

#include "presentation/shared_feature/table2/base_data_grid.h"

namespace pos {

class LoadMoreBar;

// The grid of the paged finders: its own row and header heights, lines
// between rows only, and more rows loaded when the cashier scrolls to its end,
// with a progress bar under the last row until they come.
class BasePaginationDataGrid : public BaseDataGrid {
    Q_OBJECT
public:
    BasePaginationDataGrid(std::shared_ptr<TableSource> source, int rowHeight, int headerRowHeight,
                           DataGridOptions options = {}, QWidget* parent = nullptr);

    LoadMoreBar* loadMoreBar();

protected:
    GridTableView* buildDataGrid() override;
    QWidget* buildBelowRows() override;
    int rowHeight() const override { return rowHeight_; }
    int headerRowHeight() const override { return headerRowHeight_; }

private:
    int rowHeight_;
    int headerRowHeight_;
    LoadMoreBar* loadMore_ = nullptr;
    Subscription loadingMore_;
};

}  // namespace pos
