/*
 * Builds a table out of a header row, a view over the source's model, a failure line, a loading
 * layer and an optional footer. Nothing is built in the constructor; the first polish event or the
 * first accessor call does it, once. From then on the model's signals drive the column widths and
 * the cell widgets, while the source and its table manager switch the failure line and the loading
 * layer. Taps on cells and on headers both end in the onCellTap option.
 */
#include "presentation/shared_feature/table2/base_data_grid.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "design_system_widgets/dialogs/placeholders.h"
#include "design_system_widgets/styled_label.h"
#include "generated/s.h"
#include "presentation/shared_feature/table2/default_data_grid_footer.h"
#include "presentation/shared_feature/table2/default_row_cell.h"
#include "presentation/shared_feature/table2/grid_header_row.h"
#include "presentation/shared_feature/table2/row_cell_builder.h"
#include "presentation/shared_feature/table2/table_grid_model.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {

BaseDataGrid::BaseDataGrid(std::shared_ptr<TableSource> source, DataGridOptions options, QWidget* parent)
    : QWidget(parent), source_(std::move(source)), options_(std::move(options)) {
    // The other methods use source_ without a check, so a null source is refused here.
    if (!source_) throw std::invalid_argument("a grid needs a data source");
}

BaseDataGrid::~BaseDataGrid() = default;

bool BaseDataGrid::event(QEvent* event) {
    // Qt sends the polish event before a widget is first shown, so the children exist by the time
    // the grid appears. Building this late also keeps the work out of the constructor, where
    // virtual calls would not reach a subclass.
    if (event->type() == QEvent::Polish) ensureBuilt();
    return QWidget::event(event);
}

void BaseDataGrid::ensureBuilt() {
    if (built_) return;
    // The flag is set before build runs, so an accessor called during the build returns what
    // exists so far instead of starting a second build.
    built_ = true;
    build();
}

GridTableView* BaseDataGrid::tableView() {
    ensureBuilt();
    return view_;
}

GridHeaderRow* BaseDataGrid::headerRow() {
    ensureBuilt();
    return header_;
}

TableGridModel* BaseDataGrid::gridModel() {
    ensureBuilt();
    return model_;
}

LoadingIndicator* BaseDataGrid::loadingLayer() {
    ensureBuilt();
    return loading_;
}

QWidget* BaseDataGrid::footer() {
    ensureBuilt();
    return footer_;
}

QColor BaseDataGrid::headerColor() const {
    // A colour given in the options wins over the theme's. The theme is read at the time of the
    // call, and build passes the result on, so a later theme change does not recolour a grid
    // already built.
    return options_.headerColor.value_or(AppTheme::current().dataGridExtension.headerColor);
}

QColor BaseDataGrid::gridLineColor() const {
    return options_.gridLineColor.value_or(AppTheme::current().dataGridExtension.gridLineColor);
}

GridTableView* BaseDataGrid::buildDataGrid() {
    auto* view = new GridTableView;
    view->setGridLines(GridLines::both);
    view->setGridLineColor(gridLineColor());
    view->setRowHeight(rowHeight());
    return view;
}

std::vector<DefaultGridColumn> BaseDataGrid::getGridColumns() const {
    std::vector<DefaultGridColumn> columns;
    for (const auto& [key, config] : source_->tableManager().getColumnEntries()) {
        columns.push_back(createColumn(key, config));
    }
    return columns;
}

DefaultGridColumn BaseDataGrid::createColumn(const std::string& key, const ColumnConfig& config) const {
    // A width left empty stays empty here and makes the column stretch in applyColumnWidths.
    return DefaultGridColumn{key, QString::fromStdString(config.title), config.width, options_.headerTextStyle};
}

QWidget* BaseDataGrid::buildFooter() {
    // A table without paging has no footer, so callers of footer() must expect null.
    if (!source_->tableManager().isPaging()) return nullptr;
    auto* footer = new DefaultDataGridFooter(source_);
    footer->setFixedHeight(footerHeight);
    return footer;
}

void BaseDataGrid::build() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* stack = new QWidget;
    auto* stackLayout = new QGridLayout(stack);
    stackLayout->setContentsMargins(0, 0, 0, 0);
    stackLayout->setSpacing(0);
    auto* rows = new QWidget;
    auto* rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(0);

    // The order matters from here: the model is made with the view, the header needs both the view
    // and columns_, and the widths set further down need the sections that the view gets from its
    // model.
    view_ = buildDataGrid();
    model_ = new TableGridModel(source_, view_);
    view_->setModel(model_);
    view_->setItemDelegate(new DefaultRowCell(view_));
    columns_ = getGridColumns();
    header_ = new GridHeaderRow(
        view_, columns_,
        GridHeaderRow::Look{headerColor(), gridLineColor(), options_.headerGridLines, headerRowHeight()});
    rowsLayout->addWidget(header_);
    rowsLayout->addWidget(view_, 1);
    if (QWidget* below = buildBelowRows()) rowsLayout->addWidget(below);

    // A page that could not be changed or grown leaves the rows as they were, and says so.
    const TextStyles styles = TextStyles::textStyles(AppTheme::current());
    laterFailure_ = new StyledLabel(QString::fromStdString(S::current().general_error_message()),
                                    styles.bodySmall.withColor(AppTheme::current().appExtension.error));
    laterFailure_->setAlignment(Qt::AlignCenter);
    laterFailure_->setMinimumHeight(laterFailureHeight);
    laterFailure_->setVisible(false);
    rowsLayout->addWidget(laterFailure_);

    loading_ = new LoadingIndicator;
    loading_->setVisible(false);
    // Rows and loading layer share one grid cell, so they overlap, and showing the layer does not
    // move the rows.
    stackLayout->addWidget(rows, 0, 0);
    stackLayout->addWidget(loading_, 0, 0);
    column->addWidget(stack, 1);

    footer_ = buildFooter();
    if (footer_) column->addWidget(footer_);

    // The widths are set after the model is attached, since before that the view's header has no
    // sections to size.
    applyColumnWidths();
    connect(view_, &QAbstractItemView::clicked, this, &BaseDataGrid::tapped);
    connect(header_, &GridHeaderRow::tapped, this, [this](const std::string& key) {
        // A header tap has no row, which is how the receiver tells it from a tap on a cell.
        if (options_.onCellTap) options_.onCellTap(CellTapDetails{std::nullopt, key});
    });
    // A reset drops the view's cell widgets, so they are made again for all rows. The view
    // connected to the model in setModel, ahead of this, so its own clean-up has run before the
    // new widgets are set.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        applyColumnWidths();
        buildCellViews(0, model_->rowCount() - 1);
    });
    // Rows added at the end of a growing table get widgets for themselves only; those of earlier
    // rows stay as they are.
    connect(model_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { buildCellViews(first, last); });
    subscriptions_.push_back(source_->tableManager().isLoading([this](const bool& loading) {
        loading_->setVisible(loading);
        // The layer is raised each time it is shown, so that it lies over the rows and not behind
        // them.
        if (loading) loading_->raise();
    }));
    subscriptions_.push_back(
        source_->listenLaterLoadFailed([this](const bool& failed) { laterFailure_->setVisible(failed); }));
    // Rows the source already held before the signals were connected are covered here. With no
    // rows the range is 0 to -1 and nothing is built.
    buildCellViews(0, model_->rowCount() - 1);
}

void BaseDataGrid::applyColumnWidths() {
    QHeaderView* header = view_->horizontalHeader();
    // Columns and header sections are paired by position, and the loop stops at the shorter of the
    // two. With one column of 50 and three without a width, a header 650 wide gives the three (650
    // - 50) / 3 = 200 each.
    for (size_t i = 0; i < columns_.size() && static_cast<int>(i) < header->count(); ++i) {
        const int section = static_cast<int>(i);
        if (columns_[i].width) {
            header->setSectionResizeMode(section, QHeaderView::Fixed);
            header->resizeSection(section, static_cast<int>(std::lround(*columns_[i].width)));
        } else {
            header->setSectionResizeMode(section, QHeaderView::Stretch);
        }
    }
}

void BaseDataGrid::buildCellViews(int firstRow, int lastRow) {
    // A source that does not build cells is left alone, and its rows are drawn by the item
    // delegate.
    auto* builder = dynamic_cast<RowCellBuilder*>(source_.get());
    if (!builder) return;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = 0; column < model_->columnCount(); ++column) {
            const QModelIndex index = model_->index(row, column);
            const GridCell* cell = model_->cellAt(index);
            if (!cell) continue;
            // The view takes ownership of the widget. A null answer leaves the cell to the
            // delegate.
            if (QWidget* view = builder->buildCellView(row, *cell)) view_->setIndexWidget(index, view);
        }
    }
}

void BaseDataGrid::tapped(const QModelIndex& index) {
    // Without a handler a tap does nothing. The row passed on is the model's row number, counted
    // from 0, together with the column's key rather than its position.
    if (!options_.onCellTap || !index.isValid()) return;
    options_.onCellTap(CellTapDetails{index.row(), model_->columnKey(index.column())});
}

}  // namespace pos
