#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "application/background_calls.h"
#include "application/failure_message.h"
#include "application/tables/base_table_manager.h"
#include "application/tables/cell_content_builder_object.h"
#include "application/tables/simple_table_manager.h"
#include "application/tables/table_record.h"
#include "application/tables/table_source.h"
#include "platform/debug_log.h"
#include "platform/operation_queue.h"

namespace pos {

// A table's data source: the query, the manager and the grid rows built from
// the manager's records. It is the table's state holder: its loads, page
// changes and loads at the end run one at a time on its operation queue, each
// job of the row source through its BackgroundCalls; how each ended is in its
// state. A new search drops what the old one still had on its way, and an
// answer that comes after the source is gone is dropped.
template <typename RowT, typename QueryT>
class BaseTableDataSource : public TableSource {
public:
    using Row = RowT;
    using Query = QueryT;
    using Manager = BaseTableManager<Row, Query>;

    // Builds the grid rows of the manager's records at once; the row
    // source's jobs run through `calls`.
    BaseTableDataSource(Query query, std::shared_ptr<Manager> manager, BackgroundCalls calls)
        : BaseTableDataSource(std::move(query), std::move(manager), std::optional<BackgroundCalls>(std::move(calls))) {}

    // A fixed list: the screen hands its manager the records, and no row
    // source is ever asked, so nothing runs off the UI thread.
    BaseTableDataSource(Query query, std::shared_ptr<SimpleTableManager<Row, Query>> manager)
        : BaseTableDataSource(std::move(query), std::shared_ptr<Manager>(std::move(manager)), std::nullopt) {}

    Manager& manager() { return *manager_; }
    const Manager& manager() const { return *manager_; }
    TableManagerBase& tableManager() override { return *manager_; }
    const TableManagerBase& tableManager() const override { return *manager_; }

    const Query& query() const { return query_; }

    // A new search: what the old one has on its way or waiting is dropped,
    // the table goes back to page 0 and loads again.
    void setQuery(Query query) {
        query_ = std::move(query);
        operations_ = std::make_unique<OperationQueue>();
        manager_->setLoading(false);
        TableState next = state();
        next.page = 0;
        next.busy = false;
        next.loadingMore = false;
        publish(std::move(next));
        load();
    }

    // What buildRowCell of a screen's cells receives for the cell at `rowIndex`.
    CellContentBuilderObject<Row> cellContent(int rowIndex, const GridCell& cell) const {
        const auto& records = manager_->data();
        return CellContentBuilderObject<Row>{cell, rowIndex, static_cast<int>(records.size()),
                                             records.at(static_cast<std::size_t>(rowIndex))};
    }

    void notify() override {
        setRows(buildRows(0), GridChange::replaced);
        manager_->onNotify();
    }

    // Waits for the operation on its way, if any: a refresh always ends on
    // the first page of the query.
    void load() override {
        enqueue(
            "load table", [this](const OperationQueue::Handle& op) { startLoad(op); },
            [this](std::exception_ptr failure) { failLoad(failure); });
    }

    bool handlePageChange(int oldPage, int newPage) override {
        if (oldPage == newPage || newPage < 0 || !idle()) return false;
        enqueue(
            "change page",
            [this, newPage](const OperationQueue::Handle& op) {
                manager_->setLoading(true);
                markBusy();
                runJob<std::vector<Row>>([&] { return manager_->getPage(newPage, query_); },
                                         op.finish([this, newPage](std::vector<Row> rows) {
                                             manager_->showNewPage(newPage, std::move(rows));
                                             notify();
                                             endLaterLoad(nullptr, newPage);
                                             manager_->setLoading(false);
                                         }),
                                         op.failure());
            },
            [this](std::exception_ptr failure) {
                debugLog()->error("page change failed, the page on display stays: {}", describeFailure(failure));
                endLaterLoad(failure, currentPage());
                manager_->setLoading(false);
            });
        return true;
    }

protected:
    // Nothing runs or waits on the queue.
    bool idle() const { return operations_->idle(); }

    void enqueue(const std::string& name, OperationQueue::Start start, const OperationQueue::Failed& failed) {
        operations_->enqueue(
            name,
            [this, start = std::move(start)](const OperationQueue::Handle& op) {
                running_ = op;
                start(op);
            },
            failed);
    }

    // Runs the job that `makeJob` answers on the worker and hands its value to
    // `onValue` or its failure to `onError`: the callbacks of a step of an
    // operation, which drop the answer once the operation is no longer live.
    // A manager that cannot make the job throws, which fails the operation.
    template <typename T, typename MakeJob, typename OnValue>
    void runJob(MakeJob&& makeJob, OnValue onValue, const std::function<void(std::exception_ptr)>& onError) {
        TableJob<T> job = makeJob();
        if (!calls_) throw std::logic_error("a fixed list asks no row source");
        calls_->run(std::move(job), std::move(onValue), onError);
    }

    // The grid rows of the records from `first` on.
    std::vector<GridRow> buildRows(std::size_t first) const {
        const auto& records = manager_->data();
        std::vector<GridRow> rows;
        rows.reserve(records.size() - std::min(first, records.size()));
        for (std::size_t i = first; i < records.size(); ++i) rows.push_back(gridRowOf(tableCells(records[i])));
        return rows;
    }

    // An operation has started.
    void markBusy(bool loadingMore = false) {
        TableState next = state();
        next.busy = true;
        next.loadingMore = loadingMore;
        publish(std::move(next));
    }

    // The end of a page change or a load at the end: shown, or failed with
    // `failure`; `page` is on display.
    void endLaterLoad(const std::exception_ptr& failure, int page) {
        TableState next = state();
        next.page = page;
        next.busy = false;
        next.loadingMore = false;
        next.laterLoadFailed = failure != nullptr;
        next.outcome = failure ? next.outcome.next(failureMessage(failure)) : next.outcome.cleared();
        ++next.laterLoadsEnded;
        publish(std::move(next));
    }

private:
    BaseTableDataSource(Query query, std::shared_ptr<Manager> manager, std::optional<BackgroundCalls> calls)
        : query_(std::move(query)),
          manager_(std::move(manager)),
          calls_(std::move(calls)),
          operations_(std::make_unique<OperationQueue>()) {
        if (!manager_) throw std::invalid_argument("a table data source needs a manager");
        setRows(buildRows(0), GridChange::replaced);
    }

    // Counts (when paging), then fetches the first page of the query as it
    // stands when the load starts.
    void startLoad(const OperationQueue::Handle& op) {
        TableState next = state();
        next.busy = true;
        next.status = TableLoadStatus::loading;
        publish(std::move(next));
        const Query query = query_;
        if (!manager_->isPaging()) {
            runJob<std::vector<Row>>([&] { return manager_->getFirstPage(query); },
                                     op.finish([this](std::vector<Row> rows) { finishLoad(std::move(rows), 0); }),
                                     op.failure());
            return;
        }
        runJob<int64_t>([&] { return manager_->countRecords(query); }, op.step([this, op, query](int64_t count) {
            debugLog()->debug("lastPageIndex {}", count / manager_->pageSize());
            manager_->onPagingReady();
            runJob<std::vector<Row>>(
                [&] { return manager_->getFirstPage(query); },
                op.finish([this, count](std::vector<Row> rows) { finishLoad(std::move(rows), count); }), op.failure());
        }),
                        op.failure());
    }

    void finishLoad(std::vector<Row> rows, int64_t count) {
        const bool empty = rows.empty();
        manager_->update(std::move(rows));
        manager_->setNumberOfRecord(count);
        notify();
        TableState next = state();
        next.page = 0;
        next.total = count;
        next.busy = false;
        next.laterLoadFailed = false;
        next.outcome = next.outcome.cleared();
        next.status = empty ? TableLoadStatus::empty : TableLoadStatus::ready;
        publish(std::move(next));
    }

    void failLoad(const std::exception_ptr& failure) {
        debugLog()->error("Error {}", describeFailure(failure));
        TableState next = state();
        next.busy = false;
        next.outcome = next.outcome.next(failureMessage(failure));
        next.status = TableLoadStatus::failed;
        publish(std::move(next));
    }

    Query query_;
    std::shared_ptr<Manager> manager_;
    // None for a fixed list.
    std::optional<BackgroundCalls> calls_;
    // The operation on its way. Calls bound to a closed screen drop their
    // answers unrun: held here, the operation then stays on its way and
    // reaches nothing, rather than failing for want of an ending.
    std::optional<OperationQueue::Handle> running_;
    // Last: closed first, so no answer comes back into a source being taken apart.
    std::unique_ptr<OperationQueue> operations_;
};

}  // namespace pos
