/*
 * One list of columns, kColumns, feeds the titles, the section widths and the warm-up widths. The
 * constructor puts the cell delegate on the grid's view; fitToSize then sets row, header and
 * column sizes again after each resize and each model reset. warmUp reads the sizes as they stand,
 * so it belongs after the table has been laid out.
 */
#include "presentation/pages/check_out/cart/cart_table.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <QHeaderView>

#include "generated/s.h"
#include "presentation/pages/check_out/cart/cart_data_source.h"
#include "presentation/pages/check_out/cart/cart_row_cell.h"
#include "presentation/shared_feature/table2/grid_header_row.h"
#include "presentation/shared_feature/table2/table_grid_model.h"

namespace pos {
namespace {

struct CartColumn {
    const char* key;
    // Null for a column without header text.
    std::string (S::*title)() const;
    double factor;
};

std::string noTitle(const S&) { return {}; }

// The order matters: fitToSize matches entries to grid sections by index. The factors add up to
// 9.5, so 5% of the width is left over.
const CartColumn kColumns[] = {
    {"index", &S::check_out_table_column_no, 0.5},
    {"name", &S::check_out_table_column_name, 4.4},
    {"tax", &S::check_out_table_column_tax, 0.6},
    {"price", &S::check_out_table_column_price, 1.3},
    {"quantity", &S::check_out_table_column_quantity, 0.6},
    {"total", &S::check_out_table_column_total_bill, 1.3},
    {"delete", nullptr, 0.8},
};

// In a table 1000 wide the name column gets 1000 / 10 * 4.4 = 440.
double widthOf(const CartColumn& column, int tableWidth) { return tableWidth / 10.0 * column.factor; }

TextStyle headerStyle() {
    TextStyle style;
    style.size = 14;
    style.weight = 700;
    style.letterSpacing = 0.1;
    style.color = QColor(Qt::white);
    return style;
}

DataGridOptions optionsWith(std::function<void(const CellTapDetails&)> onTap) {
    DataGridOptions options;
    options.headerTextStyle = headerStyle();
    options.onCellTap = std::move(onTap);
    return options;
}

}  // namespace

ColumnEntries CartTable::columns(int tableWidth) {
    const S& s = S::current();
    ColumnEntries entries;
    for (const auto& column : kColumns) {
        const std::string title = column.title ? (s.*column.title)() : noTitle(s);
        entries.emplace_back(column.key, ColumnConfig{title, widthOf(column, tableWidth), headerStyle()});
    }
    return entries;
}

// The base copies `source` before the member takes it over, so the body must use source_: the
// parameter is empty by then. The view, as the delegate's parent, deletes it; setItemDelegate
// takes no ownership.
CartTable::CartTable(std::shared_ptr<CartDataSource> source, std::function<void(const CellTapDetails&)> onTap,
                     QWidget* parent)
    : BaseDataGrid(source, optionsWith(std::move(onTap)), parent), source_(std::move(source)) {
    setObjectName(QStringLiteral("CartTable"));
    GridTableView* view = tableView();
    cell_ = new CartRowCell(source_, view);
    view->setItemDelegate(cell_);
    // The grid puts the manager's widths back on every new list of rows.
    connect(gridModel(), &QAbstractItemModel::modelReset, this, &CartTable::fitToSize);
}

GridTableView* CartTable::buildDataGrid() {
    auto* view = new GridTableView;
    view->setGridLines(GridLines::horizontal);
    view->setGridLineColor(gridLineColor());
    view->setRowHeight(rowHeight());
    return view;
}

void CartTable::redrawRows() { tableView()->viewport()->update(); }

void CartTable::warmUp() {
    std::vector<int> widths;
    // Rounded as in fitToSize: the delegate keeps the bin at one pixel size only and would make it
    // again for another.
    for (const auto& column : kColumns) widths.push_back(static_cast<int>(std::lround(widthOf(column, width()))));
    const GridTableView* view = tableView();
    cell_->warmUp(source_->standInCells(), widths, view->verticalHeader()->defaultSectionSize(),
                  view->viewport()->devicePixelRatioF());
}

void CartTable::resizeEvent(QResizeEvent* event) {
    BaseDataGrid::resizeEvent(event);
    fitToSize();
}

void CartTable::fitToSize() {
    GridTableView* view = tableView();
    // Whole-pixel division: a height of 850 gives rows of 40 and leaves 10 pixels over. The
    // minimum of 1 covers heights under 21.
    const int rowHeight = std::max(1, height() / 21);
    view->setRowHeight(rowHeight);
    headerRow()->setFixedHeight(rowHeight);
    QHeaderView* header = view->horizontalHeader();
    for (int i = 0; i < static_cast<int>(std::size(kColumns)) && i < header->count(); ++i) {
        header->setSectionResizeMode(i, QHeaderView::Fixed);
        header->resizeSection(i, static_cast<int>(std::lround(widthOf(kColumns[i], width()))));
    }
}

}  // namespace pos
