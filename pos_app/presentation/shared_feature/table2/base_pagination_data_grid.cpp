/*
 * Adds loading at the end to the base grid: the view's endReached signal asks the source for more
 * rows, and the source's loading-more state shows or hides the bar below them.
 */
#include "presentation/shared_feature/table2/base_pagination_data_grid.h"

#include "presentation/shared_feature/table2/load_more_bar.h"

namespace pos {

namespace {

// Overrides whatever header lines the caller's options ask for.
DataGridOptions withHorizontalHeaderLines(DataGridOptions options) {
    options.headerGridLines = GridLines::horizontal;
    return options;
}

}  // namespace

BasePaginationDataGrid::BasePaginationDataGrid(std::shared_ptr<TableSource> source, int rowHeight, int headerRowHeight,
                                               DataGridOptions options, QWidget* parent)
    : BaseDataGrid(std::move(source), withHorizontalHeaderLines(std::move(options)), parent),
      rowHeight_(rowHeight),
      headerRowHeight_(headerRowHeight) {}

LoadMoreBar* BasePaginationDataGrid::loadMoreBar() {
    // loadMore_ is null until buildBelowRows has run, so the grid is built first.
    ensureBuilt();
    return loadMore_;
}

GridTableView* BasePaginationDataGrid::buildDataGrid() {
    GridTableView* view = BaseDataGrid::buildDataGrid();
    view->setGridLines(GridLines::horizontal);
    connect(view, &GridTableView::endReached, this, [this] { source().handleLoadMoreRows(); });
    return view;
}

QWidget* BasePaginationDataGrid::buildBelowRows() {
    loadMore_ = new LoadMoreBar;
    // The bar is made and hidden before the subscription, whose callback uses loadMore_.
    loadMore_->setVisible(false);
    loadingMore_ = source().listenLoadingMore([this](const bool& loading) { loadMore_->setVisible(loading); });
    return loadMore_;
}

}  // namespace pos
