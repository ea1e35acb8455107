/*
 * Draws a header that is separate from the view's own QHeaderView but takes its column positions
 * and sizes from it. Resizes, geometry changes and horizontal scrolling lead to placeCells, which
 * lays the cells out again. Placement, the vertical lines and tap detection share columnArea, so
 * they agree on where a column lies. The view is used throughout and must outlive those uses.
 */
#include "presentation/shared_feature/table2/grid_header_row.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "design_system_widgets/table_header_content.h"

namespace pos {

GridHeaderRow::GridHeaderRow(GridTableView* view, std::vector<DefaultGridColumn> columns, Look look, QWidget* parent)
    : QWidget(parent), view_(view), columns_(std::move(columns)), look_(look) {
    setFixedHeight(look_.height);
    for (const auto& column : columns_) {
        auto* cell = new TableHeaderContent(column.title, column.headerStyle, this);
        // The cells let the mouse through, so the release reaches this row, which finds the column
        // itself.
        cell->setAttribute(Qt::WA_TransparentForMouseEvents);
        cell->setWordWrap(true);
        cells_.push_back(cell);
    }
    QHeaderView* header = view_->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, &GridHeaderRow::placeCells);
    connect(header, &QHeaderView::geometriesChanged, this, &GridHeaderRow::placeCells);
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, this, &GridHeaderRow::placeCells);
    // Stretched columns follow the view's width without a sectionResized.
    view_->viewport()->installEventFilter(this);
}

bool GridHeaderRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_->viewport() && event->type() == QEvent::Resize) {
        // Once the view has laid out its header for the new width.
        QMetaObject::invokeMethod(this, &GridHeaderRow::placeCells, Qt::QueuedConnection);
    }
    // The event is only watched, not consumed, so the viewport still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

QSize GridHeaderRow::sizeHint() const { return QSize(QWidget::sizeHint().width(), look_.height); }

QRect GridHeaderRow::columnArea(int column) const {
    QHeaderView* header = view_->horizontalHeader();
    // Both positions are mapped to the window, since this row and the viewport need not be parent
    // and child; they must share that window. With the viewport at x 10, this row at x 8 and a
    // section at 100, left is 110 - 8 = 102.
    const int left = view_->viewport()->mapTo(window(), QPoint(header->sectionViewportPosition(column), 0)).x() -
                     mapTo(window(), QPoint(0, 0)).x();
    return QRect(left, 0, header->sectionSize(column), height());
}

void GridHeaderRow::placeCells() {
    for (size_t i = 0; i < cells_.size(); ++i) cells_[i]->setGeometry(columnArea(static_cast<int>(i)));
    // The vertical lines are painted from the same column areas, so they need a repaint when the
    // cells move.
    update();
}

void GridHeaderRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCells();
}

void GridHeaderRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), look_.background);
    if (look_.lines == GridLines::none) return;
    painter.setPen(QPen(look_.lineColor, 1));
    painter.drawLine(0, height() - 1, width(), height() - 1);
    if (look_.lines != GridLines::both) return;
    // The last column gets no line at its right. Writing the test as i + 1 also keeps it right
    // with no cells, where size() - 1 would wrap around.
    for (size_t i = 0; i + 1 < cells_.size(); ++i) {
        // QRect::right() is left + width - 1, so the line covers the column's own last pixel.
        const int right = columnArea(static_cast<int>(i)).right();
        painter.drawLine(right, 0, right, height() - 1);
    }
}

void GridHeaderRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    for (size_t i = 0; i < cells_.size(); ++i) {
        // A release beyond the last column matches no area and emits nothing.
        if (columnArea(static_cast<int>(i)).contains(event->position().toPoint())) {
            Q_EMIT tapped(columns_[i].columnName);
            return;
        }
    }
}

}  // namespace pos
