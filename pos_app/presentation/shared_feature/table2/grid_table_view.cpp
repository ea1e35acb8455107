/*
 * Draws a table's grid lines itself and reports when the user reaches, or pushes past, its end.
 * The base view paints first and the lines go over its cells, from the colour and line mode kept
 * here; changing either repaints the viewport. endReached has three sources: the scroll bar
 * arriving at its maximum, a wheel turn and a key press. The last two note the position before the
 * base class moves it.
 */
#include "presentation/shared_feature/table2/grid_table_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "utils/theme/app_theme.h"

namespace pos {

GridTableView::GridTableView(QWidget* parent)
    : QTableView(parent), lineColor_(AppTheme::current().dataGridExtension.gridLineColor) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrap(true);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Value 0 is left out because a list that fits has a maximum of 0 too, and would otherwise
        // report its end without being scrolled.
        if (value > 0 && value == verticalScrollBar()->maximum()) Q_EMIT endReached();
    });
}

void GridTableView::setGridLines(GridLines lines) {
    lines_ = lines;
    viewport()->update();
}

void GridTableView::setGridLineColor(const QColor& color) {
    lineColor_ = color;
    viewport()->update();
}

void GridTableView::setRowHeight(int height) { verticalHeader()->setDefaultSectionSize(height); }

bool GridTableView::atEnd() const { return verticalScrollBar()->value() == verticalScrollBar()->maximum(); }

void GridTableView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (lines_ == GridLines::none || !model()) return;
    QPainter painter(viewport());
    painter.setPen(QPen(lineColor_, 1));
    const int first = rowAt(0);
    if (first < 0) return;  // no rows
    int last = rowAt(viewport()->height() - 1);
    // No row lies at the viewport's lower edge when the rows end above it, so the model's last row
    // closes the range.
    if (last < 0) last = model()->rowCount(rootIndex()) - 1;
    int bottom = 0;
    for (int row = first; row <= last; ++row) {
        // The line takes the row's own last pixel: a row at 0 that is 40 high gets it at 39.
        bottom = rowViewportPosition(row) + rowHeight(row) - 1;
        painter.drawLine(0, bottom, viewport()->width(), bottom);
    }
    if (lines_ != GridLines::both) return;
    const int columns = model()->columnCount(rootIndex());
    // The last column gets no line at its right, and the others stop at the last row's bottom
    // line.
    for (int column = 0; column + 1 < columns; ++column) {
        const int right = columnViewportPosition(column) + columnWidth(column) - 1;
        painter.drawLine(right, 0, right, bottom);
    }
}

void GridTableView::wheelEvent(QWheelEvent* event) {
    // Read before the base class scrolls, so the turn that arrives at the end is left to the
    // scroll bar's signal.
    const bool wasAtEnd = atEnd();
    QTableView::wheelEvent(event);
    // Trying to scroll past the last row also asks for more: a short list never scrolls.
    if (wasAtEnd && event->angleDelta().y() < 0) Q_EMIT endReached();
}

void GridTableView::keyPressEvent(QKeyEvent* event) {
    const int lastRow = model() ? model()->rowCount(rootIndex()) - 1 : -1;
    const bool wasOnLastRow = lastRow >= 0 && currentIndex().row() == lastRow;
    QTableView::keyPressEvent(event);
    const int key = event->key();
    // Moving down from the last row is the keyboard's way of scrolling past the end.
    if (wasOnLastRow && (key == Qt::Key_Down || key == Qt::Key_PageDown || key == Qt::Key_End)) Q_EMIT endReached();
}

}  // namespace pos
