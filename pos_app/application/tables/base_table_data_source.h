#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "application/tables/base_table_manager.h"
#include "application/tables/cell_content_builder_object.h"
#include "application/tables/table_record.h"
#include "application/tables/table_source.h"
#include "application/tables/table_worker.h"
#include "platform/debug_log.h"

namespace pos {

// A table's data source: the query, the manager and the grid rows built from
// the manager's records. It runs the row source's jobs on its worker; an
// answer that comes after a new search, or after the source is gone, is
// dropped, and only one load runs at a time.
template <typename RowT, typename QueryT>
class BaseTableDataSource : public TableSource {
public:
    using Row = RowT;
    using Query = QueryT;
    using Manager = BaseTableManager<Row, Query>;

    // Builds the grid rows of the manager's records at once.
    BaseTableDataSource(Query query, std::shared_ptr<Manager> manager, std::shared_ptr<TableWorker> worker)
        : query_(std::move(query)), manager_(std::move(manager)), worker_(std::move(worker)) {
        if (!manager_ || !worker_) throw std::invalid_argument("a table data source needs a manager and a worker");
        setRows(buildRows(0), GridChange::replaced);
    }

    Manager& manager() { return *manager_; }
    const Manager& manager() const { return *manager_; }
    TableManagerBase& tableManager() override { return *manager_; }
    const TableManagerBase& tableManager() const override { return *manager_; }

    const Query& query() const { return query_; }

    // A new search: answers still on their way are dropped, the table goes
    // back to page 0 and loads again.
    void setQuery(Query query) {
        query_ = std::move(query);
        ++generation_;
        busy_ = false;
        manager_->setLoading(false);
        setLoadingMore(false);
        setCurrentPage(0);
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

    void load() override {
        busy_ = true;
        setStatus(TableLoadStatus::loading);
        const Query query = query_;
        if (!manager_->isPaging()) {
            runJob<std::vector<Row>>([&] { return manager_->getFirstPage(query); },
                                     [this](std::vector<Row> rows) { finishLoad(std::move(rows), 0); },
                                     [this](std::exception_ptr failure) { failLoad(failure); });
            return;
        }
        runJob<int64_t>([&] { return manager_->countRecords(query); },
                        [this, query](int64_t count) {
                            debugLog()->debug("lastPageIndex {}", count / manager_->pageSize());
                            manager_->onPagingReady();
                            runJob<std::vector<Row>>(
                                [&] { return manager_->getFirstPage(query); },
                                [this, count](std::vector<Row> rows) { finishLoad(std::move(rows), count); },
                                [this](std::exception_ptr failure) { failLoad(failure); });
                        },
                        [this](std::exception_ptr failure) { failLoad(failure); });
    }

    bool handlePageChange(int oldPage, int newPage, std::function<void(bool shown)> done) override {
        if (oldPage == newPage || newPage < 0 || busy_) return false;
        busy_ = true;
        manager_->setLoading(true);
        runJob<std::vector<Row>>([&] { return manager_->getPage(newPage, query_); },
                                 [this, newPage, done](std::vector<Row> rows) {
                                     manager_->showNewPage(newPage, std::move(rows));
                                     setCurrentPage(newPage);
                                     notify();
                                     endLaterLoad(true, done);
                                     manager_->setLoading(false);
                                 },
                                 [this, done](std::exception_ptr failure) {
                                     debugLog()->error("page change failed, the page on display stays: {}",
                                                       describeFailure(failure));
                                     endLaterLoad(false, done);
                                     manager_->setLoading(false);
                                 });
        return true;
    }

protected:
    // Runs the job that `makeJob` answers on the worker and hands its value to
    // `onValue`, unless the answer is stale. A manager that cannot make the job
    // fails at once.
    template <typename T, typename MakeJob, typename OnValue, typename OnError>
    void runJob(MakeJob&& makeJob, OnValue onValue, OnError onError) {
        TableJob<T> job;
        try {
            job = makeJob();
        } catch (...) {
            onError(std::current_exception());
            return;
        }
        auto answer = std::make_shared<std::optional<T>>();
        std::weak_ptr<const int> alive = alive_;
        const uint64_t generation = generation_;
        worker_->run([job = std::move(job), answer] { answer->emplace(job()); },
                     [this, alive, generation, answer, onValue = std::move(onValue)]() mutable {
                         if (alive.expired() || generation != generation_) return;
                         onValue(std::move(**answer));
                     },
                     [this, alive, generation, onError = std::move(onError)](std::exception_ptr failure) mutable {
                         if (alive.expired() || generation != generation_) return;
                         onError(failure);
                     });
    }

    // The grid rows of the records from `first` on.
    std::vector<GridRow> buildRows(std::size_t first) const {
        const auto& records = manager_->data();
        std::vector<GridRow> rows;
        rows.reserve(records.size() - std::min(first, records.size()));
        for (std::size_t i = first; i < records.size(); ++i) rows.push_back(gridRowOf(tableCells(records[i])));
        return rows;
    }

    bool busy() const { return busy_; }
    void setBusy(bool value) { busy_ = value; }

    // The end of a page change or a load at the end.
    void endLaterLoad(bool shown, const std::function<void(bool)>& done) {
        busy_ = false;
        setLaterLoadFailed(!shown);
        if (done) done(shown);
    }

private:
    void finishLoad(std::vector<Row> rows, int64_t count) {
        const bool empty = rows.empty();
        manager_->update(std::move(rows));
        manager_->setNumberOfRecord(count);
        setCurrentPage(0);
        notify();
        busy_ = false;
        setLaterLoadFailed(false);
        setStatus(empty ? TableLoadStatus::empty : TableLoadStatus::ready);
    }

    void failLoad(std::exception_ptr failure) {
        debugLog()->error("Error {}", describeFailure(failure));
        busy_ = false;
        setLastFailure(failure);
        setStatus(TableLoadStatus::failed);
    }

    Query query_;
    std::shared_ptr<Manager> manager_;
    std::shared_ptr<TableWorker> worker_;
    // Answers check this is still here; they hold it weakly.
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
    uint64_t generation_ = 0;
    bool busy_ = false;
};

}  // namespace pos
