// Opening a paged table on the store's product master and paging through it:
// the count and the first page of 20, then page 100, through the table
// manager and its data source with the rows fetched on the store worker,
// beside the same three statements sent bare through libpq on the same
// server. Run by `make bench`, which starts the server; the program makes its
// own database and drops it at exit.
//
// The counters give the mean times in milliseconds of opening (count and
// first page) and of the page change, through the table and bare, and the
// ratio of the totals. The table grows from 10,000 to 1,000,000 products:
// the count is the database's whole-table scan, so both sides grow with it,
// while what the table adds stays the same.
#include <libpq-fe.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "application/tables/base_table_data_source.h"
#include "application/tables/table_manager.h"
#include "bench_database.h"
#include "infrastructure/impl_repositories/local_product_repository_impl.h"
#include "platform/dispatcher.h"
#include "platform/service_registry.h"
#include "platform/store_worker.h"

namespace {

using pos::bench::PgResult;

constexpr int kPageSize = 20;
constexpr int kFarPage = 100;
constexpr const char* kCount = "SELECT count(*) AS n FROM products WHERE deleted_at IS NULL";

// The live products, paged by the product repository and counted beside it.
class CountedProducts final : public pos::TableHandlerMixin<pos::ProductDto, pos::BasicQuery> {
public:
    explicit CountedProducts(pos::ServiceRegistry& registry)
        : products_(registry), access_(registry.get<pos::PostgresAccess>()) {}

    std::vector<pos::ProductDto> getPaginationData(const pos::Pagination& page,
                                                   const std::optional<pos::BasicQuery>& query) override {
        return products_.getPaginationData(page, query);
    }
    std::vector<pos::ProductDto> getAllByQuery(const pos::BasicQuery&) override { return {}; }
    int64_t countRecords(const pos::BasicQuery&) override {
        return access_.query(std::string(kCount)).front()["n"].get<int64_t>();
    }
    void update(const pos::ProductDto&) override {}

private:
    pos::LocalProductRepositoryImpl products_;
    pos::PostgresAccess& access_;
};

// The bench thread's stand-in for the UI loop: the worker hands answers here
// and the bench runs them, so the source is only ever touched on one thread.
class BenchLoop final : public pos::Dispatcher {
public:
    void dispatch(std::function<void()> callback) override {
        {
            std::lock_guard lock(mutex_);
            callbacks_.push_back(std::move(callback));
        }
        changed_.notify_all();
    }

    // Runs the answers as they come until `reached` holds.
    template <typename Reached>
    void runUntil(Reached reached) {
        while (!reached()) {
            std::function<void()> next;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return !callbacks_.empty(); });
                next = std::move(callbacks_.front());
                callbacks_.pop_front();
            }
            next();
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> callbacks_;
};

pos::bench::BenchDatabase& database() {
    static pos::bench::BenchDatabase db("table_paging_bench");
    return db;
}

// The bare form of one page: the same order, limit and offset, every column.
int barePage(PGconn* conn, int page) {
    const std::string limit = std::to_string(kPageSize), offset = std::to_string(page * kPageSize);
    const char* values[] = {limit.c_str(), offset.c_str()};
    PgResult r(PQexecParams(conn,
                            "SELECT * FROM products WHERE deleted_at IS NULL ORDER BY id ASC LIMIT $1::int "
                            "OFFSET $2::int",
                            2, nullptr, values, nullptr, nullptr, 0));
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) throw std::runtime_error(PQerrorMessage(conn));
    return PQntuples(r.get());
}

void bareCount(PGconn* conn) {
    PgResult r(PQexecParams(conn, kCount, 0, nullptr, nullptr, nullptr, nullptr, 0));
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) throw std::runtime_error(PQerrorMessage(conn));
}

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

void BM_OpenTableAndGoToPage100(benchmark::State& state) {
    auto& db = database();
    db.growProducts(state.range(0));
    auto storeWorker = std::make_shared<pos::StoreWorker>();
    auto loop = std::make_shared<BenchLoop>();
    auto provider = std::make_shared<CountedProducts>(db.registry);
    const pos::ColumnEntries columns = {{"code", pos::ColumnConfig{"商品コード", {}, {}}},
                                        {"name", pos::ColumnConfig{"商品名", {}, {}}},
                                        {"price", pos::ColumnConfig{"単価", {}, {}}}};

    Millis opening{0}, paging{0};
    for (auto _ : state) {
        auto manager = std::make_shared<pos::TableManager<pos::ProductDto, pos::BasicQuery>>(
            columns, provider, pos::TableManagerOptions{true, kPageSize});
        pos::BaseTableDataSource<pos::ProductDto, pos::BasicQuery> source(pos::BasicQuery(), manager,
                                                                          pos::BackgroundCalls(storeWorker, loop));
        const auto start = Clock::now();
        source.load();
        loop->runUntil([&] { return !source.state().busy; });
        const auto open = Clock::now();
        if (!source.handlePageChange(0, kFarPage)) throw std::runtime_error("no page");
        loop->runUntil([&] { return !source.state().busy; });
        opening += open - start;
        paging += Clock::now() - open;
        if (source.rows().size() != kPageSize || manager->data().front().id() != kFarPage * kPageSize + 1) {
            throw std::runtime_error("page 100 is not the 2,001st to 2,020th products");
        }
    }

    const auto iterations = static_cast<double>(state.iterations());
    Millis bareOpening{0}, barePaging{0};
    for (int64_t n = 0; n < state.iterations(); ++n) {
        const auto start = Clock::now();
        bareCount(db.conn());
        barePage(db.conn(), 0);
        const auto open = Clock::now();
        if (barePage(db.conn(), kFarPage) != kPageSize) throw std::runtime_error("no bare page");
        bareOpening += open - start;
        barePaging += Clock::now() - open;
    }
    state.counters["table_open_ms"] = opening.count() / iterations;
    state.counters["table_page_ms"] = paging.count() / iterations;
    state.counters["bare_open_ms"] = bareOpening.count() / iterations;
    state.counters["bare_page_ms"] = barePaging.count() / iterations;
    state.counters["ratio"] = (opening + paging) / (bareOpening + barePaging);
}
BENCHMARK(BM_OpenTableAndGoToPage100)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
