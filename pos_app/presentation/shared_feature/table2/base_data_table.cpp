/*
 * Keeps one page of a stacked layout in view: a blank widget, the grid or a message label. The
 * first polish event starts the table, once. A table that loads then listens to the source's
 * status, and each status that arrives chooses the page. The grid is either handed in or built by
 * buildDataGrid on first need.
 */
#include "presentation/shared_feature/table2/base_data_table.h"

#include <stdexcept>
#include <utility>

#include <QEvent>
#include <QStackedLayout>

#include "design_system_widgets/styled_label.h"
#include "generated/s.h"
#include "presentation/shared_feature/table2/base_data_grid.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {

BaseDataTable::BaseDataTable(std::shared_ptr<TableSource> source, BaseDataGrid* grid, QWidget* parent)
    : BaseDataTable(std::move(source), grid, true, parent) {}

BaseDataTable::BaseDataTable(std::shared_ptr<TableSource> source, BaseDataGrid* grid, bool loads, QWidget* parent)
    : QWidget(parent), source_(std::move(source)), grid_(grid), loads_(loads) {
    // The test reads the member because the parameter has already been moved from and is null
    // here.
    if (!source_) throw std::invalid_argument("a table needs a data source");
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    // The first widget added becomes the current page, so the table is blank until start() or a
    // status picks another.
    nothing_ = new QWidget;
    stack_->addWidget(nothing_);
    if (grid_) stack_->addWidget(grid_);
}

BaseDataTable::~BaseDataTable() = default;

bool BaseDataTable::event(QEvent* event) {
    // Polish arrives after construction, so the virtual buildDataGrid reaches a subclass's
    // override. The flag keeps a repeated event from subscribing and loading again.
    if (event->type() == QEvent::Polish && !started_) {
        started_ = true;
        start();
    }
    return QWidget::event(event);
}

BaseDataGrid* BaseDataTable::buildDataGrid() { return new BaseDataGrid(source_); }

BaseDataGrid* BaseDataTable::grid() {
    if (!grid_) {
        grid_ = buildDataGrid();
        stack_->addWidget(grid_);
    }
    return grid_;
}

QWidget* BaseDataTable::shown() const { return stack_->currentWidget(); }

void BaseDataTable::start() {
    // Without a status subscription nothing replaces the grid later.
    if (!loads_) {
        stack_->setCurrentWidget(grid());
        return;
    }
    // Listening comes before load(), so a status sent during that call is not missed.
    status_ = source_->listenStatus([this](const TableLoadStatus& status) { showStatus(status); });
    source_->load();
}

void BaseDataTable::showStatus(TableLoadStatus status) {
    switch (status) {
        case TableLoadStatus::idle:
            stack_->setCurrentWidget(nothing_);
            return;
        case TableLoadStatus::loading:
            // A reload keeps the rows already held in view.
            stack_->setCurrentWidget(source_->tableManager().recordCount() > 0 ? grid() : nothing_);
            return;
        case TableLoadStatus::ready:
            stack_->setCurrentWidget(grid());
            return;
        case TableLoadStatus::empty:
            showMessage(QString::fromStdString(S::current().inf_com_007()));
            return;
        case TableLoadStatus::failed:
            showMessage(QString::fromStdString(source_->state().outcome.failure));
            return;
    }
}

void BaseDataTable::showMessage(const QString& text) {
    // The old label leaves the stack first, so at most one message page is held; its deletion
    // waits for the event loop.
    if (message_) {
        stack_->removeWidget(message_);
        message_->deleteLater();
    }
    auto* label = new StyledLabel(text, TextStyles::textStyles(AppTheme::current()).titleMedium);
    label->setAlignment(Qt::AlignCenter);
    message_ = label;
    stack_->addWidget(message_);
    stack_->setCurrentWidget(message_);
}

}  // namespace pos
