#pragma once

#include <functional>
#include <memory>

#include "application/tables/column_config.h"
#include "presentation/shared_feature/table2/base_data_grid.h"

namespace pos {

class CartDataSource;
class CartRowCell;

// The cart table's grid: seven columns sized from the table's width, header
// and rows each a 21st of its height (twenty rows fit under the header),
// horizontal lines only, each cell drawn by CartRowCell.
class CartTable : public BaseDataGrid {
    Q_OBJECT
public:
    // The columns in order with their shares of a tenth of the table's width.
    static ColumnEntries columns(int tableWidth);

    CartTable(std::shared_ptr<CartDataSource> source, std::function<void(const CellTapDetails&)> onTap,
              QWidget* parent = nullptr);

    CartDataSource& cartSource() const { return *source_; }
    // Redraws the rows in view (a new selection).
    void redrawRows();
    // Draws a made-up row at the table's sizes where no one sees it, so the
    // first row scanned is drawn as fast as the next ones.
    void warmUp();

protected:
    GridTableView* buildDataGrid() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitToSize();

    std::shared_ptr<CartDataSource> source_;
    CartRowCell* cell_ = nullptr;
};

}  // namespace pos
