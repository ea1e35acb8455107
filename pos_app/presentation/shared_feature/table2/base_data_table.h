#pragma once

#include <memory>

#include <QWidget>

#include "application/tables/table_source.h"

class QLabel;
class QStackedLayout;

namespace pos {

class BaseDataGrid;

// A table: loads its data source's first page when it is first shown (after
// counting, when its manager pages) and shows, in its place, nothing while
// the first rows load (or the rows already held, on a reload), the grid once
// there are rows, "Data is empty" when there are none, and, when the load
// failed, the catalog message of the failure's kind.
class BaseDataTable : public QWidget {
    Q_OBJECT
public:
    // The grid to show, taken over; none: a plain BaseDataGrid of the source.
    explicit BaseDataTable(std::shared_ptr<TableSource> source, BaseDataGrid* grid = nullptr,
                           QWidget* parent = nullptr);
    ~BaseDataTable() override;

    TableSource& source() const { return *source_; }
    BaseDataGrid* grid();
    // The widget in view: the grid, the message label or the empty stand-in.
    QWidget* shown() const;

protected:
    // For tables that show their grid at once without loading.
    BaseDataTable(std::shared_ptr<TableSource> source, BaseDataGrid* grid, bool loads, QWidget* parent);

    bool event(QEvent* event) override;
    virtual BaseDataGrid* buildDataGrid();

private:
    void start();
    void showStatus(TableLoadStatus status);
    void showMessage(const QString& text);

    std::shared_ptr<TableSource> source_;
    BaseDataGrid* grid_;
    bool loads_;
    bool started_ = false;
    QStackedLayout* stack_ = nullptr;
    QWidget* nothing_ = nullptr;
    QLabel* message_ = nullptr;
    Subscription status_;
};

}  // namespace pos
