/*
 * Defines the pieces that show a whole repository in a grid without paging. A DemoTable builds a
 * DemoTableManager over the repository, wraps it in a data source together with the scope's
 * background calls, and passes that source to the table and its DemoDataGrid. The manager hands
 * out load jobs that own what they need, and keeps the rows it is given through add() and
 * update(). Templates carry the record and query types down to the source; from there on the
 * widgets know just the untyped TableSource.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QWidget>

#include "application/tables/base_table_data_source.h"
#include "application/tables/base_table_manager.h"
#include "application/tables/positional_row.h"
#include "domain/dtos/changed_price_set_by_member_dto.h"
#include "domain/dtos/contract_price_set_by_member_dto.h"
#include "domain/dtos/event_dto.h"
#include "domain/dtos/pos_info_dto.h"
#include "domain/dtos/unpaid_bill_dto.h"
#include "domain/repositories/table_handler_mixin.h"
#include "presentation/shared_feature/table2/base_data_grid.h"

namespace pos {

// Forward declarations are enough here because the bodies that need the full types, callsFor() and
// place(), are in the source file.
struct StoreDayScope;
class BaseDataTable;

// Every row of a demonstration repository at once, without paging or counting.
template <typename Record, typename Query>
class DemoTableManager : public BaseTableManager<PositionalRow<Record>, Query> {
public:
    using Row = PositionalRow<Record>;
    using Repository = TableHandlerMixin<Record, Query>;

    // The columns are passed to the base as a copy and not moved, since keys_ is built from the
    // same parameter afterwards.
    DemoTableManager(ColumnEntries columns, std::shared_ptr<Repository> repository)
        : BaseTableManager<Row, Query>(columns, false, TableManagerBase::defaultPageSize),
          repository_(std::move(repository)),
          keys_(Row::keysOf(columns)) {}

    const std::vector<Row>& data() const override { return data_; }
    void add(Row row) override { data_.push_back(std::move(row)); }
    // Replaces the rows instead of appending, so passing the same load twice leaves one set of
    // rows.
    void update(std::vector<Row> rows) override { data_ = std::move(rows); }

    // The count is 0 for any query, even when rows exist, so it must not be used to decide whether
    // the table is empty.
    TableJob<int64_t> countRecords(const Query&) const override {
        return [] { return int64_t{0}; };
    }
    TableJob<std::vector<Row>> getFirstPage(const Query& query) const override {
        // The job captures the repository, the keys and the query by value and never the manager.
        // It can therefore run on another thread, or after the manager is gone, without touching
        // data_.
        return [repository = repository_, keys = keys_, query] {
            std::vector<Row> rows;
            // Each row takes a pointer to the one shared key list, so a thousand rows still hold a
            // single copy of the keys.
            for (auto& record : repository->getAllByQuery(query)) rows.push_back(Row{std::move(record), keys});
            return rows;
        };
    }
    // The page number is ignored: page 3 gives the same full set as page 0. Appending the result
    // of several pages would repeat every row.
    TableJob<std::vector<Row>> getPage(int, const Query& query) const override { return getFirstPage(query); }

private:
    std::shared_ptr<Repository> repository_;
    // Const and shared, because rows that are already handed out keep using it; a change to the
    // columns needs a new manager.
    std::shared_ptr<const std::vector<std::string>> keys_;
    // Empty until rows arrive through add() or update(); the load jobs return their rows and do
    // not write here.
    std::vector<Row> data_;
};

// The grid of the demonstration tables: lines between rows; the column named
// `autoColumn` (if any) is as wide as its header and cells, the others share
// the width.
class DemoDataGrid : public BaseDataGrid {
    Q_OBJECT
public:
    DemoDataGrid(std::shared_ptr<TableSource> source, std::string autoColumn, QWidget* parent = nullptr)
        : BaseDataGrid(std::move(source), {}, parent), autoColumn_(std::move(autoColumn)) {}

protected:
    DefaultGridColumn createColumn(const std::string& key, const ColumnConfig& config) const override;

private:
    // A column key, not a title. It is fixed at construction and compared in createColumn().
    std::string autoColumn_;
};

// One demonstration table: on each build a new manager and data source over
// the repository, loaded on the store worker as every table is.
class DemoTable : public QWidget {
    Q_OBJECT
public:
    BaseDataTable* table() const { return table_; }

protected:
    // The constructor is the template and not the class, because Q_OBJECT does not work in a class
    // template. Record and Query are deduced from the type of `rows`.
    template <typename Record, typename Query>
    DemoTable(const StoreDayScope& scope, const char* name, const ColumnEntries& columns,
              std::shared_ptr<TableHandlerMixin<Record, Query>> rows, const std::string& autoColumn, QWidget* parent)
        : QWidget(parent) {
        auto manager = std::make_shared<DemoTableManager<Record, Query>>(columns, std::move(rows));
        // `this` can already serve as the context of the calls, as the QWidget base is complete by
        // now, but the derived table is not, so nothing here may rely on it.
        auto source = std::make_shared<BaseTableDataSource<PositionalRow<Record>, Query>>(Query{}, manager,
                                                                                          callsFor(scope, this));
        place(name, source, autoColumn);
    }

private:
    static BackgroundCalls callsFor(const StoreDayScope& scope, QObject* context);
    void place(const char* name, const std::shared_ptr<TableSource>& source, const std::string& autoColumn);

    // Set by place() before the constructor ends, so table() is not null for a finished table.
    // Owned through Qt's parent chain.
    BaseDataTable* table_ = nullptr;
};

// The registers of the day.
class ClosedStoreProcessTable : public DemoTable {
    Q_OBJECT
public:
    explicit ClosedStoreProcessTable(const StoreDayScope& scope, QWidget* parent = nullptr);
    static const ColumnEntries& columns();
};

// Members' changed prices.
class ChangedPriceSetByMembersTable : public DemoTable {
    Q_OBJECT
public:
    explicit ChangedPriceSetByMembersTable(const StoreDayScope& scope, QWidget* parent = nullptr);
    static const ColumnEntries& columns();
};

// Members' contract prices.
class ContractPriceSetByMembersTable : public DemoTable {
    Q_OBJECT
public:
    explicit ContractPriceSetByMembersTable(const StoreDayScope& scope, QWidget* parent = nullptr);
    static const ColumnEntries& columns();
};

// Tomorrow's events and promotions.
class EventTable : public DemoTable {
    Q_OBJECT
public:
    explicit EventTable(const StoreDayScope& scope, QWidget* parent = nullptr);
    static const ColumnEntries& columns();
};

// The unpaid bills and their total row.
class UnpaidBillTable : public DemoTable {
    Q_OBJECT
public:
    explicit UnpaidBillTable(const StoreDayScope& scope, QWidget* parent = nullptr);
    static const ColumnEntries& columns();
};

}  // namespace pos
