#pragma once

#include <string>
#include <vector>

#include <QColor>
#include <QWidget>

#include "presentation/shared_feature/table2/default_grid_column.h"
#include "presentation/shared_feature/table2/grid_table_view.h"

namespace pos {

class TableHeaderContent;

// The header row above a grid: one TableHeaderContent per column, kept over
// its column as the grid sizes and scrolls, on the header colour, with the
// header's own lines.
class GridHeaderRow : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QColor background;
        QColor lineColor;
        GridLines lines = GridLines::horizontal;
        int height = 56;
    };

    GridHeaderRow(GridTableView* view, std::vector<DefaultGridColumn> columns, Look look, QWidget* parent = nullptr);

    const std::vector<TableHeaderContent*>& cells() const { return cells_; }
    QSize sizeHint() const override;

signals:
    void tapped(const std::string& columnName);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeCells();
    // The column's left edge and width in this row's coordinates.
    QRect columnArea(int column) const;

    GridTableView* view_;
    std::vector<DefaultGridColumn> columns_;
    std::vector<TableHeaderContent*> cells_;
    Look look_;
};

}  // namespace pos
