#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QWidget>

#include "application/tables/column_config.h"
#include "application/tables/table_source.h"
#include "presentation/shared_feature/table2/default_grid_column.h"
#include "presentation/shared_feature/table2/grid_table_view.h"
#include "utils/theme/text_style.h"

class QLabel;

namespace pos {

class GridHeaderRow;
class LoadingIndicator;
class TableGridModel;

// A tap on a grid: the row's position among the rows on display (none: the
// header row) and the column's key.
struct CellTapDetails {
    std::optional<int> row;
    std::string column;
};

// How a grid looks and what a tap does; unset values take the theme's or the
// grid's defaults.
struct DataGridOptions {
    std::optional<QColor> headerColor;
    std::optional<QColor> gridLineColor;
    std::optional<int> headerRowHeight;
    std::optional<int> rowHeight;
    std::optional<TextStyle> headerTextStyle;
    GridLines headerGridLines = GridLines::horizontal;
    std::function<void(const CellTapDetails&)> onCellTap;
};

// A table's grid: the header row and the rows of its data source, a loading
// layer over them while the manager says it is loading, and the pager footer
// under them when the manager pages. Built when first shown or drawn, so a
// subclass's overrides take part.
class BaseDataGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int defaultRowHeight = 49;
    static constexpr int defaultHeaderRowHeight = 56;
    static constexpr int footerHeight = 60;
    static constexpr int laterFailureHeight = 36;

    explicit BaseDataGrid(std::shared_ptr<TableSource> source, DataGridOptions options = {}, QWidget* parent = nullptr);
    ~BaseDataGrid() override;

    TableSource& source() const { return *source_; }
    const DataGridOptions& options() const { return options_; }

    // The parts, built on first use.
    GridTableView* tableView();
    GridHeaderRow* headerRow();
    TableGridModel* gridModel();
    LoadingIndicator* loadingLayer();
    QWidget* footer();  // nullptr when the manager does not page

protected:
    bool event(QEvent* event) override;

    // The view of the rows, set up for this grid.
    virtual GridTableView* buildDataGrid();
    // One column per column of the manager, in order.
    virtual std::vector<DefaultGridColumn> getGridColumns() const;
    virtual DefaultGridColumn createColumn(const std::string& key, const ColumnConfig& config) const;
    // The pager footer in its 60-pixel box; nullptr (no space at all) when the manager does not page.
    virtual QWidget* buildFooter();
    // What goes under the rows inside the loading layer (the paged grid's load-more bar); nullptr: nothing.
    virtual QWidget* buildBelowRows() { return nullptr; }

    virtual int rowHeight() const { return options_.rowHeight.value_or(defaultRowHeight); }
    virtual int headerRowHeight() const { return options_.headerRowHeight.value_or(defaultHeaderRowHeight); }
    QColor headerColor() const;
    QColor gridLineColor() const;

    void ensureBuilt();

private:
    void build();
    void applyColumnWidths();
    void buildCellViews(int firstRow, int lastRow);
    void tapped(const QModelIndex& index);

    std::shared_ptr<TableSource> source_;
    DataGridOptions options_;
    bool built_ = false;
    GridTableView* view_ = nullptr;
    GridHeaderRow* header_ = nullptr;
    TableGridModel* model_ = nullptr;
    LoadingIndicator* loading_ = nullptr;
    QLabel* laterFailure_ = nullptr;
    QWidget* footer_ = nullptr;
    std::vector<DefaultGridColumn> columns_;
    std::vector<Subscription> subscriptions_;
};

}  // namespace pos
