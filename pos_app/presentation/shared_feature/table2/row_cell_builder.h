#pragma once

#include <QWidget>

#include "application/tables/cell_content_builder_object.h"
#include "application/tables/grid_row.h"

namespace pos {

// A data source of the screens that builds some cells itself (a check box, a
// picture, a struck-through price). The grid asks it for every cell of a row
// it shows; nullptr leaves the default cell.
class RowCellBuilder {
public:
    virtual ~RowCellBuilder() = default;
    virtual QWidget* buildCellView(int rowIndex, const GridCell& cell) = 0;
};

// The typed form: derive a screen's data source from this over one of the
// framework's data sources and override buildRowCell.
template <typename Source>
class CellBuildingDataSource : public Source, public RowCellBuilder {
public:
    using Row = typename Source::Row;
    using Source::Source;

    // The cell's view, owned by the grid; nullptr: the default cell.
    virtual QWidget* buildRowCell([[maybe_unused]] const CellContentBuilderObject<Row>& content) { return nullptr; }

    QWidget* buildCellView(int rowIndex, const GridCell& cell) final {
        return buildRowCell(this->cellContent(rowIndex, cell));
    }
};

}  // namespace pos
