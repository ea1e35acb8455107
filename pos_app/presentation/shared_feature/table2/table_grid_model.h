#pragma once

#include <memory>
#include <string>

#include <QAbstractTableModel>

#include "application/tables/table_source.h"

namespace pos {

// The grid rows of a table's data source as a Qt table model: one column per
// column of the manager, in order; each cell is the record's value for that
// column's key, whatever order the record lists its cells in.
class TableGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TableGridModel(std::shared_ptr<TableSource> source, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // Display role: the default cell's text; none where the record has no such cell.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Horizontal display role: the column's title.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const std::string& columnKey(int column) const;
    // The record's cell of that model index; none where it has none.
    const GridCell* cellAt(const QModelIndex& index) const;

private:
    void rowsChanged(GridChange change);
    // Tells the view of a splice of the source's rows: before it (`done`
    // false) and after it.
    void splice(const GridSplice& splice, bool done);

    std::shared_ptr<TableSource> source_;
    Subscription subscription_;
    int rows_ = 0;
};

}  // namespace pos
