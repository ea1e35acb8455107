#pragma once

#include <QColor>
#include <QTableView>

namespace pos {

// Which lines a grid draws between its cells.
enum class GridLines { none, horizontal, both };

// The table view under every grid of the register: no row or column headers
// of its own (the grid lays its header row above), no selection, the current
// row moved by the keyboard, lines drawn in the theme's colour, and a signal
// when the cashier scrolls to the end or tries to scroll past it.
class GridTableView : public QTableView {
    Q_OBJECT
public:
    explicit GridTableView(QWidget* parent = nullptr);

    void setGridLines(GridLines lines);
    GridLines gridLines() const { return lines_; }
    void setGridLineColor(const QColor& color);
    QColor gridLineColor() const { return lineColor_; }
    // Every row this high.
    void setRowHeight(int height);

signals:
    void endReached();

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool atEnd() const;

    GridLines lines_ = GridLines::both;
    QColor lineColor_;
};

}  // namespace pos
