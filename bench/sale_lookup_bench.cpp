// The lookups of a scan on store-sized tables: a product by its code, a
// member and a staff member by the code on their card, each through its
// repository beside the bare prepared statement of the very same text (the
// same joins) on the same server. Run by `make bench`, which starts the
// server and exports PG*; the program makes its own database and drops it.
//
// The store server's tables are created without indexes and the program's
// own start-up adds the ones its lookups need. Each benchmark interleaves a
// repository lookup and a bare one and reports the median time of each, their
// ratio and each side's processor time in the client, with the bench on one
// core and both server processes on another (placed_alike.h: placed_alike is
// 0 where that was not allowed); repetitions give the median and the spread
// of those. The
// tables grow from 10,000 to 1,000,000 rows across the arguments:
// index-backed lookups stay flat.
//
// BM_ConcurrentScans runs eight client processes at once against the largest
// tables, through the repository and bare in turns of half a second (taking
// turns at going first, so both sides meet the same moments of a busy
// machine; a turn begins once every client is connected and ready), and
// reports each side's lookups per second and the 50th and 99th percentile of
// one lookup, averaged over the turns.
#include <libpq-fe.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_database.h"
#include "logged_statement.h"
#include "lookup_comparison.h"
#include "placed_alike.h"

#include "infrastructure/impl_repositories/local_customer_repository_impl.h"
#include "infrastructure/impl_repositories/local_product_repository_impl.h"
#include "infrastructure/impl_repositories/local_user_repository_impl.h"
#include "infrastructure/tablequery/row_form.h"
#include "platform/debug_log.h"
#include "platform/service_registry.h"

namespace {

using Clock = std::chrono::steady_clock;

using pos::bench::connect;
using pos::bench::PgConn;
using pos::bench::PgConnDeleter;
using pos::bench::PgResult;
using pos::bench::run;

std::string padded(const char* prefix, int width, int64_t n) {
    const std::string digits = std::to_string(n);
    return prefix + std::string(static_cast<size_t>(width) - digits.size(), '0') + digits;
}

// The three lookups of a scan, each with the table rows it reads and the
// code printed on row n.
enum Kind { product, member, staff };

std::string codeOf(Kind kind, int64_t n) {
    switch (kind) {
        case product:
            return padded("49", 11, n);
        case member:
            return padded("M", 12, n);
        case staff:
            return padded("1", 14, n);
    }
    return {};
}

// A repository lookup of one code; answers the id it found.
using Lookup = std::function<int64_t(const std::string&)>;

Lookup repositoryLookup(Kind kind, pos::ServiceRegistry& registry) {
    switch (kind) {
        case product: {
            auto repository = std::make_shared<pos::LocalProductRepositoryImpl>(registry);
            return [repository](const std::string& code) { return repository->getByCode(code).id(); };
        }
        case member: {
            auto repository = std::make_shared<pos::LocalCustomerRepositoryImpl>(registry);
            return [repository](const std::string& code) { return repository->getByCode(code).id(); };
        }
        case staff: {
            auto repository = std::make_shared<pos::LocalUserRepositoryImpl>(registry);
            return [repository](const std::string& code) { return repository->getUserByBarcode(code).id(); };
        }
    }
    return {};
}

// The statement text the repository sends.
std::string statementOf(const Lookup& lookup, const std::string& code) {
    return pos::bench::statementOf([&lookup](const std::string& c) { lookup(c); }, code);
}

// The same text prepared on a bare connection, its one row fetched and
// nothing converted.
class BareLookup {
public:
    BareLookup(PGconn* conn, const std::string& text) : conn_(conn) {
        PgResult r(PQprepare(conn_, "bare", text.c_str(), 1, nullptr));
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) throw std::runtime_error(PQerrorMessage(conn_));
    }
    ~BareLookup() { PgResult r(PQexec(conn_, "DEALLOCATE bare")); }
    BareLookup(const BareLookup&) = delete;
    BareLookup& operator=(const BareLookup&) = delete;

    int operator()(const std::string& code) const {
        const char* values[] = {code.c_str()};
        PgResult r(PQexecPrepared(conn_, "bare", 1, values, nullptr, nullptr, 0));
        if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) throw std::runtime_error(PQerrorMessage(conn_));
        return PQntuples(r.get());
    }

private:
    PGconn* conn_;
};

// The bench database (the store server's tables without indexes, the
// register's start-up), with members and staff grown on demand beside the products.
class LookupDatabase {
public:
    LookupDatabase() : db_("sale_lookup_bench") {
        run(db_.conn(),
            "INSERT INTO ranks (id, discount_value, key, name) VALUES (1, 0, 1, 'ワカバ'), (2, 3, 2, 'ヒマワリ');"
            "INSERT INTO up_roles (id, name, type) VALUES (1, 'Cashier', 'cashier'), (2, 'Manager', 'manager')");
    }

    std::string conninfo() const { return "dbname=" + db_.name(); }
    PGconn* conn() const { return db_.conn(); }
    pos::ServiceRegistry& registry() { return db_.registry; }

    void grow(Kind kind, int64_t rows) {
        if (kind == product) {
            db_.growProducts(rows);
            return;
        }
        static const std::vector<const char*> members = {
            "INSERT INTO customers (id, code, name, phone, rank, point) "
            "SELECT n, 'M' || lpad(n::text, 12, '0'), '会員' || n, '090' || lpad(n::text, 8, '0'), 1, n % 1000 "
            "FROM generate_series($1::bigint, $2::bigint) n",
            "INSERT INTO customers_rank_links (customer_id, rank_id) "
            "SELECT n, 1 + n % 2 FROM generate_series($1::bigint, $2::bigint) n"};
        static const std::vector<const char*> staffMembers = {
            "INSERT INTO up_users (id, username, name, user_code, confirmed, blocked) "
            "SELECT n, 'staff' || n, '店員' || n, '1' || lpad(n::text, 14, '0'), true, false "
            "FROM generate_series($1::bigint, $2::bigint) n",
            "INSERT INTO up_users_role_links (user_id, role_id) "
            "SELECT n, 1 + n % 2 FROM generate_series($1::bigint, $2::bigint) n"};
        auto& grown = kind == member ? members_ : staff_;
        if (rows <= grown) return;
        for (const char* statement : kind == member ? members : staffMembers) {
            pos::bench::runOverRange(db_.conn(), statement, grown + 1, rows);
        }
        run(db_.conn(), kind == member ? "ANALYZE customers; ANALYZE customers_rank_links"
                                       : "ANALYZE up_users; ANALYZE up_users_role_links");
        grown = rows;
    }

private:
    pos::bench::BenchDatabase db_;
    int64_t members_ = 0;
    int64_t staff_ = 0;
};

LookupDatabase& database() {
    static LookupDatabase db;
    return db;
}

// Codes spread over the whole table, the same sequence for both sides.
std::vector<std::string> sampleCodes(Kind kind, int64_t rows, uint64_t seed = 42) {
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int64_t> pick(1, rows);
    std::vector<std::string> codes;
    for (int i = 0; i < 4096; ++i) codes.push_back(codeOf(kind, pick(random)));
    return codes;
}

void compare(benchmark::State& state, Kind kind) {
    auto& db = database();
    const int64_t rows = state.range(0);
    db.grow(kind, rows);
    const Lookup repository = repositoryLookup(kind, db.registry());
    const BareLookup bare(db.conn(), statementOf(repository, codeOf(kind, 1)));
    const pos::bench::PlacedAlike placed(
        {pos::bench::backendPid(db.conn()), pos::bench::backendPid(db.registry().get<pos::PostgresAccess>())});
    pos::bench::compareWithBare(state, sampleCodes(kind, rows), "repository", repository, [&](const std::string& code) {
        if (bare(code) != 1) throw std::runtime_error("no row for " + code);
    });
    state.counters["placed_alike"] = placed.held() ? 1 : 0;
}

void BM_ProductByCode(benchmark::State& state) { compare(state, product); }
void BM_MemberByCard(benchmark::State& state) { compare(state, member); }
void BM_StaffByCard(benchmark::State& state) { compare(state, staff); }

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(10'000)->Arg(100'000)->Arg(1'000'000);
    b->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5)->DisplayAggregatesOnly(true);
}
BENCHMARK(BM_ProductByCode)->Apply(sizes);
BENCHMARK(BM_MemberByCard)->Apply(sizes);
BENCHMARK(BM_StaffByCard)->Apply(sizes);

// The client's share of a product lookup: its one row made into the record,
// straight from the cells or through the row's map.
void BM_ProductRowToRecord(benchmark::State& state) {
    auto& db = database();
    db.grow(product, 10'000);
    pos::ServiceRegistry probe;
    probe.registerInstance(std::make_shared<pos::PostgresAccess>(db.conninfo()));
    const BareLookup bare(db.conn(), statementOf(repositoryLookup(product, probe), codeOf(product, 1)));
    const std::string code = codeOf(product, 1);
    const char* values[] = {code.c_str()};
    PgResult result(PQexecPrepared(db.conn(), "bare", 1, values, nullptr, nullptr, 0));
    if (PQntuples(result.get()) != 1) throw std::runtime_error("no product row");
    const bool straight = state.range(0) == 1;
    for (auto _ : state) {
        const pos::ResultRows rows(result.get());
        if (straight) {
            benchmark::DoNotOptimize(pos::RowForm<pos::ProductDto>::fromRows(rows));
        } else {
            benchmark::DoNotOptimize(pos::fromJson<pos::ProductDto>(rows.map(0)));
        }
    }
    state.SetLabel(straight ? "straight from the cells" : "through the row's map");
}
BENCHMARK(BM_ProductRowToRecord)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// What eight registers see when they scan at once.
struct Spread {
    double perSecond = 0;
    double p50 = 0;
    double p99 = 0;
};

// One client of a turn: looks products up through its own connection once the
// turn begins. It writes a byte to `ready` when it is connected and prepared,
// reads the turn's start from `go` (none: the turn was called off) and writes
// each look-up's time in microseconds to `results`. Its exit status is 1 when
// it failed.
template <typename MakeLookup>
int runClient(int client, std::chrono::milliseconds duration, MakeLookup& makeLookup, int ready, int go, int results) {
    std::vector<float> latencies;
    int status = 0;
    try {
        const auto lookup = makeLookup();
        const auto codes = sampleCodes(product, 1'000'000, 100 + static_cast<uint64_t>(client));
        const char byte = 1;
        if (write(ready, &byte, 1) != 1) throw std::runtime_error("cannot report ready");
        close(ready);
        Clock::rep at = 0;
        if (read(go, &at, sizeof at) == static_cast<ssize_t>(sizeof at)) {
            const auto end = Clock::time_point(Clock::duration(at)) + duration;
            size_t i = 0;
            for (auto now = Clock::now(); now < end;) {
                lookup(codes[i++ % codes.size()]);
                const auto done = Clock::now();
                latencies.push_back(std::chrono::duration<float, std::micro>(done - now).count());
                now = done;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "client %d: %s\n", client, e.what());
        status = 1;
    }
    const auto bytes = latencies.size() * sizeof(float);
    for (size_t sent = 0; sent < bytes;) {
        const auto n = write(results, reinterpret_cast<const char*>(latencies.data()) + sent, bytes - sent);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    return status;
}

// Runs `clients` processes that look products up, each on its connection, for
// one turn of `duration` that begins for all at once when every one of them is
// ready (however long a busy machine takes to start them), and gathers their
// latencies. Throws, with the reason, when a client failed or when no look-up
// was made in the turn.
template <typename MakeLookup>
Spread concurrently(int clients, std::chrono::milliseconds duration, MakeLookup makeLookup) {
    struct Child {
        pid_t pid;
        int results;  // read end: the client's latencies
        int go;       // write end: the turn's start
    };
    int ready[2];
    if (pipe(ready) != 0) throw std::runtime_error("pipe failed");
    std::vector<Child> children;
    std::string failure;
    for (int c = 0; c < clients; ++c) {
        int results[2], go[2];
        if (pipe(results) != 0) {
            failure = "pipe failed";
            break;
        }
        if (pipe(go) != 0) {
            close(results[0]);
            close(results[1]);
            failure = "pipe failed";
            break;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            // Only its own ends: a sibling's turn must not wait on this process.
            close(ready[0]);
            close(results[0]);
            close(go[1]);
            for (const Child& sibling : children) {
                close(sibling.results);
                close(sibling.go);
            }
            // None of the parent's exit work (its database is dropped at exit).
            _exit(runClient(c, duration, makeLookup, ready[1], go[0], results[1]));
        }
        close(results[1]);
        close(go[0]);
        if (pid < 0) {
            close(results[0]);
            close(go[1]);
            failure = "fork failed";
            break;
        }
        children.push_back({pid, results[0], go[1]});
    }
    close(ready[1]);
    // Each client reports ready or ends; either way its end of the pipe closes.
    int readied = 0;
    for (char byte = 0; readied < static_cast<int>(children.size());) {
        const ssize_t n = read(ready[0], &byte, 1);
        if (n == 1) {
            ++readied;
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(ready[0]);
    // One start for all, on the steady clock every process shares; without
    // it (a client failed) each ends without looking anything up.
    const bool allReady = failure.empty() && readied == clients;
    const Clock::rep start = Clock::now().time_since_epoch().count();
    for (const Child& child : children) {
        if (allReady && write(child.go, &start, sizeof start) != static_cast<ssize_t>(sizeof start)) {
            failure = "cannot start a client";
        }
        close(child.go);
    }
    std::vector<float> all;
    for (const Child& child : children) {
        float buffer[4096];
        for (ssize_t n; (n = read(child.results, buffer, sizeof buffer)) > 0;) {
            all.insert(all.end(), buffer, buffer + static_cast<size_t>(n) / sizeof(float));
        }
        close(child.results);
        int status = 0;
        waitpid(child.pid, &status, 0);
        if ((!WIFEXITED(status) || WEXITSTATUS(status) != 0) && failure.empty()) {
            failure = "a client process failed (its message above)";
        }
    }
    if (failure.empty() && !allReady) failure = "a client ended before it was ready";
    if (!failure.empty()) throw std::runtime_error(failure);
    if (all.empty()) {
        throw std::runtime_error("no look-up was made in a turn of " + std::to_string(duration.count()) + " ms: the " +
                                 std::to_string(clients) + " clients were not run within it (a busy machine)");
    }
    std::sort(all.begin(), all.end());
    const auto at = [&](double q) { return all[static_cast<size_t>(q * static_cast<double>(all.size() - 1))]; };
    return {static_cast<double>(all.size()) / std::chrono::duration<double>(duration).count(), at(0.50), at(0.99)};
}

void BM_ConcurrentScans(benchmark::State& state) {
    auto& db = database();
    db.grow(product, 1'000'000);
    const int clients = static_cast<int>(state.range(0));
    const std::string conninfo = db.conninfo();
    const std::string text = [&] {
        pos::ServiceRegistry probe;
        probe.registerInstance(std::make_shared<pos::PostgresAccess>(conninfo));
        return statementOf(repositoryLookup(product, probe), codeOf(product, 1));
    }();
    const auto throughRepository = [&] {
        auto registry = std::make_shared<pos::ServiceRegistry>();
        registry->registerInstance(std::make_shared<pos::PostgresAccess>(conninfo));
        const Lookup lookup = repositoryLookup(product, *registry);
        return [registry, lookup](const std::string& code) { return lookup(code); };
    };
    const auto bareStatement = [&] {
        auto conn = std::shared_ptr<PGconn>(connect(conninfo).release(), PgConnDeleter{});
        auto statement = std::make_shared<BareLookup>(conn.get(), text);
        return [conn, statement](const std::string& code) { return static_cast<int64_t>((*statement)(code)); };
    };
    constexpr int kTurns = 4;
    constexpr auto kTurn = std::chrono::milliseconds(500);
    Spread repository, bare;
    const auto add = [](Spread& sum, const Spread& turn) {
        sum.perSecond += turn.perSecond / kTurns;
        sum.p50 += turn.p50 / kTurns;
        sum.p99 += turn.p99 / kTurns;
    };
    try {
        for (auto _ : state) {
            repository = bare = Spread{};
            for (int turn = 0; turn < kTurns; ++turn) {
                if (turn % 2 == 0) {
                    add(repository, concurrently(clients, kTurn, throughRepository));
                    add(bare, concurrently(clients, kTurn, bareStatement));
                } else {
                    add(bare, concurrently(clients, kTurn, bareStatement));
                    add(repository, concurrently(clients, kTurn, throughRepository));
                }
            }
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.counters["repository_per_s"] = repository.perSecond;
    state.counters["repository_p50_us"] = repository.p50;
    state.counters["repository_p99_us"] = repository.p99;
    state.counters["bare_per_s"] = bare.perSecond;
    state.counters["bare_p50_us"] = bare.p50;
    state.counters["bare_p99_us"] = bare.p99;
    state.counters["ratio_per_s"] = repository.perSecond / bare.perSecond;
}
BENCHMARK(BM_ConcurrentScans)->Arg(8)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

}  // namespace
