#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "application/background_calls.h"
#include "application/tables/growing_table_manager.h"
#include "application/tables/table_source.h"
#include "domain/core/basic_query.h"
#include "domain/core/database_error.h"
#include "domain/core/json.h"
#include "domain/core/pagination.h"
#include "domain/repositories/table_handler_mixin.h"
#include "platform/store_worker.h"
#include "platform/subscription.h"
#include "support/test_loop.h"

namespace pos::test {

// A record with a table row of its own.
struct Item {
    int64_t idRM = 0;
    std::string name;

    int64_t id() const { return idRM; }
    Json getRows() const { return Json{{"id", idRM}, {"name", name}}; }
    bool operator==(const Item&) const = default;
};

// Items "item 1" .. "item count", ids 1 .. count.
inline std::vector<Item> numberedItems(int count) {
    std::vector<Item> items;
    for (int i = 1; i <= count; ++i) items.push_back(Item{i, "item " + std::to_string(i)});
    return items;
}

// A row source over a list: a search term keeps the items whose name holds
// it. Every call is recorded; a call named in `failing` throws a database error.
// It is called on the worker: the test reads and changes it only while no job
// of its table is on its way.
class FakeItems final : public TableHandlerMixin<Item, BasicQuery> {
public:
    explicit FakeItems(std::vector<Item> rows = {}) : items(std::move(rows)) {}

    std::vector<Item> items;
    std::vector<std::string> calls;
    std::vector<std::string> failing;  // "count", "page N", "all", "update"
    std::vector<Item> updated;

    std::vector<Item> getPaginationData(const Pagination& page, const std::optional<BasicQuery>& query) override {
        record("page " + std::to_string(page.page), " of " + std::to_string(page.pageSize) + termOf(query));
        const auto found = matching(query);
        std::vector<Item> out;
        for (size_t i = static_cast<size_t>(page.page) * page.pageSize;
             i < found.size() && out.size() < static_cast<size_t>(page.pageSize); ++i) {
            out.push_back(found[i]);
        }
        return out;
    }
    std::vector<Item> getAllByQuery(const BasicQuery& query) override {
        record("all", termOf(query));
        return matching(query);
    }
    int64_t countRecords(const BasicQuery& query) override {
        record("count", termOf(query));
        return static_cast<int64_t>(matching(query).size());
    }
    void update(const Item& item) override {
        record("update", "");
        updated.push_back(item);
    }

private:
    static std::string termOf(const std::optional<BasicQuery>& query) {
        return query && query->searchTerm ? " '" + *query->searchTerm + "'" : "";
    }
    std::vector<Item> matching(const std::optional<BasicQuery>& query) const {
        std::vector<Item> out;
        for (const auto& item : items) {
            if (!query || !query->searchTerm || item.name.find(*query->searchTerm) != std::string::npos) {
                out.push_back(item);
            }
        }
        return out;
    }
    void record(const std::string& kind, const std::string& details) {
        calls.push_back(kind + details);
        if (std::find(failing.begin(), failing.end(), kind) != failing.end()) {
            throw DatabaseError("connection lost during " + kind);
        }
    }
};

// A growing table over `items`, reading its pages from them.
inline std::shared_ptr<GrowingTableManager<Item>> growingOver(ColumnEntries columns, std::shared_ptr<FakeItems> items,
                                                              int pageSize) {
    return std::make_shared<GrowingTableManager<Item>>(
        std::move(columns), pageSize, [items = std::move(items)](const BasicQuery& query, const Pagination& page) {
            return items->getPaginationData(page, query);
        });
}

// The store worker and the UI loop of a table's source, the test running
// what comes back: each job runs on the worker as it comes, its answer waits
// for the test on the test's thread, as it would for the UI loop.
class TableJobs {
public:
    BackgroundCalls calls() const { return BackgroundCalls(worker_, loop_); }

    // Runs the answers, and the answers of the jobs they start, until the
    // worker and the loop are both quiet.
    void runAll() { EXPECT_TRUE(loop_->settle(*worker_)) << "the table's jobs never came to an end"; }

    // Runs answers as they come until `done` holds.
    [[nodiscard]] bool runUntil(const std::function<bool()>& done) { return loop_->runUntil(done); }

private:
    std::shared_ptr<StoreWorker> worker_ = std::make_shared<StoreWorker>();
    std::shared_ptr<TestLoop> loop_ = std::make_shared<TestLoop>();
};

// How each page change or load at the end of a source ended from now on, in
// order, as its state tells: true when shown.
class LaterLoadEnds {
public:
    explicit LaterLoadEnds(TableSource& source)
        : seen_(source.state().laterLoadsEnded), subscription_(source.listenState([this](const TableState& state) {
              if (state.laterLoadsEnded == seen_) return;
              seen_ = state.laterLoadsEnded;
              ends.push_back(!state.laterLoadFailed);
          })) {}

    std::vector<bool> ends;

private:
    int seen_;
    Subscription subscription_;
};

}  // namespace pos::test
