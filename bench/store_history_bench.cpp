// What a cashier waits for on a store with a year of history: 1,000,000
// earlier sales, each linked to its day's activity log. Each benchmark runs
// the program's service beside its bound in the same run, the two taken in
// turns, and prints the medians and their ratio:
//
// - BM_LinkSaleToTheDay/<links>: ActivityLogsService.logOrder, which reads the
//   register's current log and links the sale to it once, beside a bare
//   prepared insert of the link; the links table holds 10,000 to 1,000,000
//   links, so a time that grows with it shows.
// - BM_ClosingReport/<sales>: ActivityLogsService.purchaseReport over a day
//   of 100 to 10,000 sales, beside the same figures from one bare join of
//   the day's links and their sales.
// - BM_PurchaseHistoryFirstPage: CheckOutHistoryService.getByCustomerCode,
//   the first page (17) of a member with 50 sales among the 1,000,000,
//   beside the same statement prepared bare.
//
// Counters: <side>_us and bare_us, median microseconds of one call; ratio.
// Run by `make bench`, which starts the server and exports PG*; the program
// makes its own database and drops it at exit.
#include <libpq-fe.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "application/register/activity_logs_service.h"
#include "application/register/pos_service.h"
#include "application/sale/check_out_history_service.h"
#include "bench_connection.h"
#include "bench_database.h"
#include "logged_statement.h"
#include "lookup_comparison.h"
#include "platform/clock.h"
#include "platform/device_info.h"
#include "startup/startup_registrations.h"
#include "support/manual_clock.h"

namespace {

constexpr int64_t kHistory = 1'000'000;
// Members with 50 sales each make the history.
constexpr int64_t kMembers = kHistory / 50;
constexpr int kHistoryPage = 17;

// The moment of the benches: the evening of the store's day.
pos::DateTime now() { return pos::DateTime::local(2025, 3, 1, 20); }

// Appended rather than "M" + text: GCC 12 at -O3 warns falsely (-Wrestrict) on that operator+.
std::string memberCode(int64_t n) {
    std::string code = "M";
    const std::string digits = std::to_string(n);
    code.append(12 - digits.size(), '0');
    code += digits;
    return code;
}

class BenchDevice : public pos::DeviceInfo {
public:
    std::string deviceId() const override { return "store-history-bench"; }
    std::string productId() const override { return "bench"; }
};

// A uuid of its own for each call, from a counter.
std::string freshUuid(int64_t n) {
    // Room for any long long, so no count can cut the text short.
    char text[48];
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012lld", static_cast<long long>(n));
    return text;
}

// The store's database with the register's services as start-up registers them.
class HistoryDatabase {
public:
    HistoryDatabase() : db_("store_history_bench") {
        // The store server's own columns, then the next start of the
        // register, which indexes what needs them (the debtors' order status).
        pos::bench::run(db_.conn(), pos::bench::sqlFile("store_server_columns.sql"));
        pos::DataSourceRegistration::schemaFor(db_.registry).initializeLocalDataSource();
        pos::bench::run(db_.conn(), pos::bench::kStoreWithCashier);
        auto& registry = db_.registry;
        registry.registerInstance<pos::DeviceInfo>(std::make_shared<BenchDevice>());
        registry.registerInstance<pos::Clock>(clock);
        pos::bench::registerAsStartUp(registry);
        posId = registry.get<pos::PosService>().configPos("レジ1", 1).idRM;
        bare = std::make_unique<pos::bench::Connection>("dbname=" + db_.name());
        bare->prepare("link",
                      "INSERT INTO activity_log_order_links (activity_log_id, order_id, store_id)"
                      " VALUES ($1::uuid, $2::uuid, $3::int)");
        // The closing's figures in one join, each sale once, each fetched by its key.
        bare->prepare(
            "closing",
            "SELECT count(*) AS sales, sum(o.total_bill) AS total_bill,"
            " sum(coalesce(o.final_bill, 0) - coalesce(o.used_point, 0)) AS paid,"
            " sum(o.total_coupon_discount) AS coupons,"
            " sum(coalesce(o.tax_8_value, 0) + coalesce(o.tax_10_value, 0)) AS tax,"
            " sum(o.final_bill - coalesce(o.used_point, 0)) FILTER (WHERE o.payment_method_id = 1"
            " AND o.final_bill - coalesce(o.used_point, 0) > 0) AS cash,"
            " count(*) FILTER (WHERE o.payment_method_id = 1"
            " AND o.final_bill - coalesce(o.used_point, 0) > 0) AS cash_count,"
            " sum(o.used_point) FILTER (WHERE o.used_point >= 1) AS points,"
            " count(*) FILTER (WHERE o.used_point >= 1) AS point_count"
            " FROM (SELECT DISTINCT order_id FROM activity_log_order_links WHERE activity_log_id = $1::uuid) l"
            " JOIN LATERAL (SELECT * FROM orders WHERE id = l.order_id LIMIT 1) o ON true");
    }

    pos::ActivityLogsService& logs() { return db_.registry.get<pos::ActivityLogsService>(); }
    pos::CheckOutHistoryService& history() { return db_.registry.get<pos::CheckOutHistoryService>(); }
    PGconn* conn() { return db_.conn(); }

    // The links table grown to `links` rows, in earlier days' logs.
    void growLinks(int64_t links) {
        const int64_t have = count("activity_log_order_links");
        if (have >= links) return;
        pos::bench::runOverRange(conn(),
                                 "INSERT INTO activity_log_order_links (activity_log_id, order_id, store_id)"
                                 " SELECT gen_random_uuid(), gen_random_uuid(), 1 FROM generate_series($1::bigint,"
                                 " $2::bigint)",
                                 have + 1, links);
        pos::bench::run(conn(), "ANALYZE activity_log_order_links");
    }

    // A year of sales before today, each linked to its day's closed log, in
    // place of the links grown before.
    void fillHistory() {
        if (historyFilled_) return;
        historyFilled_ = true;
        pos::bench::run(conn(), "TRUNCATE activity_log_order_links");
        const std::string pos = "'" + posId + "'::uuid";
        pos::bench::run(conn(),
                        "INSERT INTO activity_logs (id, opening_time, closing_time, pos_id, store_id)"
                        " SELECT gen_random_uuid(), timestamp '2025-03-01 09:00' - d * interval '1 day',"
                        " timestamp '2025-03-01 21:00' - d * interval '1 day', " +
                            pos + ", 1 FROM generate_series(1, 365) d");
        pos::bench::runOverRange(
            conn(),
            ("INSERT INTO orders (order_time, user_code, customer_code, pos_id, code, payment_method_id,"
             " final_bill, used_point, total_bill, tax_8_value, tax_10_value, total_coupon_discount, store_id)"
             " SELECT timestamp '2025-03-01 09:00' - (1 + n % 365) * interval '1 day' + (n % 660) * interval '1 "
             "minute',"
             " '100000000000001', 'M' || lpad((n % " +
             std::to_string(kMembers) + ")::text, 12, '0'), " + pos +
             ", to_char(timestamp '2025-03-01' - (1 + n % 365) * interval '1 day', 'YYYYMMDD') || lpad((n / 365)::text,"
             " 6, '0'), 1 + n % 3, 100 + n % 5000, n % 7, 100 + n % 5000, n % 40, n % 60, n % 11, 1"
             " FROM generate_series($1::bigint, $2::bigint) n")
                .c_str(),
            1, kHistory);
        pos::bench::run(conn(),
                        "INSERT INTO activity_log_order_links (activity_log_id, order_id, store_id)"
                        " SELECT l.id, o.id, 1 FROM orders o JOIN activity_logs l"
                        " ON l.opening_time::date = o.order_time::date;"
                        "ANALYZE orders; ANALYZE activity_logs; ANALYZE activity_log_order_links");
    }

    // Today's log, newly opened, with `sales` sales linked to it.
    std::string openDayWithSales(int64_t sales) {
        pos::bench::run(conn(),
                        "UPDATE activity_logs SET closing_time = opening_time + interval '12 hours'"
                        " WHERE closing_time IS NULL");
        // Each day's log opens after the one before, so it is the current one.
        clock->advance(std::chrono::minutes(1));
        logs().update(posId, 1, 5);
        const auto log = logs().getCurrent();
        if (!log || !log->uuidRM) throw std::runtime_error("no log was opened");
        std::string id = *log->uuidRM;
        pos::bench::runOverRange(
            conn(),
            ("WITH day AS (INSERT INTO orders (order_time, user_code, customer_code, pos_id, code, payment_method_id,"
             " final_bill, used_point, total_bill, tax_8_value, tax_10_value, total_coupon_discount, store_id)"
             " SELECT timestamp '2025-03-01 09:00' + n * interval '1 second', '100000000000001', NULL, '" +
             posId +
             "', '20250301' || lpad(n::text, 6, '0'), 1 + n % 3, 100 + n % 5000, n % 7, 100 + n % 5000,"
             " n % 40, n % 60, n % 11, 1 FROM generate_series($1::bigint, $2::bigint) n RETURNING id)"
             " INSERT INTO activity_log_order_links (activity_log_id, order_id, store_id) SELECT '" +
             id + "', id, 1 FROM day")
                .c_str(),
            1, sales);
        pos::bench::run(conn(), "ANALYZE activity_log_order_links");
        return id;
    }

    int64_t count(const std::string& table) {
        pos::bench::PgResult r(PQexec(conn(), ("SELECT count(*) FROM " + table).c_str()));
        return std::stoll(PQgetvalue(r.get(), 0, 0));
    }

    std::shared_ptr<pos::ManualClock> clock = std::make_shared<pos::ManualClock>(now().toTimePoint());
    std::string posId;
    std::unique_ptr<pos::bench::Connection> bare;

private:
    pos::bench::BenchDatabase db_;
    bool historyFilled_ = false;
};

HistoryDatabase& database() {
    static HistoryDatabase db;
    return db;
}

template <typename Run>
void guarded(benchmark::State& state, Run&& run) {
    try {
        run();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

void BM_LinkSaleToTheDay(benchmark::State& state) {
    guarded(state, [&] {
        auto& db = database();
        db.growLinks(state.range(0));
        db.logs().update(db.posId, 1, 5);
        const auto log = db.logs().getCurrent();
        if (!log || !log->uuidRM) throw std::runtime_error("no log was opened");
        int64_t n = state.range(0) * 10;
        pos::bench::compareWithBare(
            state, {*log->uuidRM}, "link",
            [&](const std::string&) {
                db.logs().logOrder(freshUuid(++n), db.posId, 1);
                return 0;
            },
            [&](const std::string& logId) {
                db.bare->execute("link", {logId, freshUuid(++n), "1"});
            });
        state.counters["links"] = static_cast<double>(state.range(0));
    });
}
BENCHMARK(BM_LinkSaleToTheDay)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true);

void BM_ClosingReport(benchmark::State& state) {
    guarded(state, [&] {
        auto& db = database();
        db.fillHistory();
        const std::string logId = db.openDayWithSales(state.range(0));
        pos::bench::compareWithBare(
            state, {logId}, "closing",
            [&](const std::string&) { return db.logs().purchaseReport(db.posId).revenueExcludingTax; },
            [&](const std::string& id) {
                const auto figures = db.bare->execute("closing", {id});
                if (std::stoll(PQgetvalue(figures.get(), 0, 0)) != state.range(0)) {
                    throw std::runtime_error("the day's sales were not all read");
                }
            });
        state.counters["sales"] = static_cast<double>(state.range(0));
    });
}
BENCHMARK(BM_ClosingReport)
    ->Arg(100)
    ->Arg(1'000)
    ->Arg(5'000)
    ->Arg(10'000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true);

void BM_PurchaseHistoryFirstPage(benchmark::State& state) {
    guarded(state, [&] {
        auto& db = database();
        db.fillHistory();
        // The service's own year, from the clock it reads.
        const auto at = pos::DateTime::fromTimePoint(db.clock->now());
        const auto p = at.parts();
        const std::string from = pos::DateTime::local(p.year - 1, p.month, p.day, p.hour, p.minute).toIso8601String();
        const std::string to = at.toIso8601String();
        static bool prepared = false;
        if (!prepared) {
            db.bare->prepare("history", pos::bench::statementOf(
                                            [&db](const std::string& code) {
                                                db.history().getByCustomerCode(code, kHistoryPage, 0);
                                            },
                                            memberCode(1)));
            prepared = true;
        }
        std::vector<std::string> codes;
        for (int64_t n = 1; n <= 1024; ++n) codes.push_back(memberCode((n * 7919) % kMembers));
        pos::bench::compareWithBare(
            state, codes, "history",
            [&](const std::string& code) {
                const auto page = db.history().getByCustomerCode(code, kHistoryPage, 0);
                if (page.size() != static_cast<size_t>(kHistoryPage)) throw std::runtime_error("a short page");
                return page.size();
            },
            [&](const std::string& code) {
                if (PQntuples(db.bare->execute("history", {code, from, to}).get()) != kHistoryPage) {
                    throw std::runtime_error("a short bare page");
                }
            });
    });
}
BENCHMARK(BM_PurchaseHistoryFirstPage)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true);

}  // namespace
