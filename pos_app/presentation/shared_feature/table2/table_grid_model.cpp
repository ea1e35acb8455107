/*
 * Presents a table source to Qt views and turns the source's change notices into the model's
 * signals. The row count is a copy, moved only between the begin and end calls, because views must
 * see the old count until then even if the source has already changed. Columns and titles are read
 * from the table manager at each call, and a cell is found by row number and then by column key.
 */
#include "presentation/shared_feature/table2/table_grid_model.h"

#include <algorithm>
#include <utility>

namespace pos {

TableGridModel::TableGridModel(std::shared_ptr<TableSource> source, QObject* parent)
    : QAbstractTableModel(parent), source_(std::move(source)) {
    rows_ = static_cast<int>(source_->rows().size());
    subscription_ = source_->listen([this](const GridChange& change) { rowsChanged(change); });
}

void TableGridModel::rowsChanged(GridChange change) {
    const int now = static_cast<int>(source_->rows().size());
    // With 20 rows known and 30 now, rows 20 to 29 are inserted and the view keeps its place. An
    // append that brought no rows falls through to the reset.
    if (change == GridChange::appended && now > rows_) {
        beginInsertRows(QModelIndex(), rows_, now - 1);
        rows_ = now;
        endInsertRows();
        return;
    }
    if (change == GridChange::splicing || change == GridChange::spliced) {
        splice(source_->lastSplice(), change == GridChange::spliced);
        return;
    }
    beginResetModel();
    rows_ = now;
    endResetModel();
}

// A change of length needs both calls in order: the first opens the insertion or removal, the
// second adjusts the count and closes it.
void TableGridModel::splice(const GridSplice& splice, bool done) {
    const int last = splice.first + std::max(splice.removed, splice.inserted) - 1;
    if (splice.removed == splice.inserted) {
        // Equal counts move no row, so only the call after the splice reports: two rows replaced
        // at 4 repaint 4 to 5. Without columns there is no valid last index to name.
        if (done && splice.inserted > 0 && columnCount() > 0) {
            Q_EMIT dataChanged(index(splice.first, 0), index(last, columnCount() - 1));
        }
    } else if (splice.inserted > splice.removed) {
        if (!done) {
            beginInsertRows(QModelIndex(), splice.first, last);
            return;
        }
        rows_ += splice.inserted - splice.removed;
        endInsertRows();
    } else {
        if (!done) {
            beginRemoveRows(QModelIndex(), splice.first, last);
            return;
        }
        rows_ -= splice.removed - splice.inserted;
        endRemoveRows();
    }
}

// A valid parent is a cell, and cells of a flat table have no children.
int TableGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int TableGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(source_->tableManager().getColumnEntries().size());
}

const std::string& TableGridModel::columnKey(int column) const {
    return source_->tableManager().getColumnEntries().at(static_cast<size_t>(column)).first;
}

const GridCell* TableGridModel::cellAt(const QModelIndex& index) const {
    // The bounds are checked first because the lookups below take the row and column as given.
    if (!index.isValid() || index.row() >= rows_ || index.column() >= columnCount()) return nullptr;
    return source_->rows().at(static_cast<size_t>(index.row())).cell(columnKey(index.column()));
}

QVariant TableGridModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole) return {};
    const GridCell* cell = cellAt(index);
    if (!cell) return {};
    return QString::fromStdString(cellText(cell->value));
}

QVariant TableGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount()) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    const auto& entry = source_->tableManager().getColumnEntries().at(static_cast<size_t>(section));
    return QString::fromStdString(entry.second.title);
}

}  // namespace pos
