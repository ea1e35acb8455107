#pragma once

// A database of the bench's own on the server that `make bench` starts
// (PG* in the environment): the store server's tables and the register's
// schema, dropped again at exit. Tables grow on demand by bound bulk inserts.
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "application/unsettled_writes.h"
#include "infrastructure/tablequery/postgres_access.h"
#include "platform/service_registry.h"
#include "startup/data_source_registration.h"
#include "startup/startup_registrations.h"

namespace pos::bench {

struct PgConnDeleter {
    void operator()(PGconn* c) const { PQfinish(c); }
};
using PgConn = std::unique_ptr<PGconn, PgConnDeleter>;
struct PgResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using PgResult = std::unique_ptr<PGresult, PgResultDeleter>;

inline PgConn connect(const std::string& conninfo) {
    PgConn conn(PQconnectdb(conninfo.c_str()));
    if (!conn || PQstatus(conn.get()) != CONNECTION_OK) {
        throw std::runtime_error(std::string("cannot reach the bench server (run `make bench`): ") +
                                 (conn ? PQerrorMessage(conn.get()) : "out of memory"));
    }
    // As the register's own sessions: no statement waits for parallel workers.
    PgResult r(PQexec(conn.get(), "SET max_parallel_workers_per_gather TO 0"));
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) throw std::runtime_error(PQerrorMessage(conn.get()));
    return conn;
}

inline void run(PGconn* conn, const std::string& sql) {
    PgResult r(PQexec(conn, sql.c_str()));
    const auto status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) throw std::runtime_error(PQerrorMessage(conn));
}

inline std::string sqlFile(const std::string& name) {
    const auto root = std::filesystem::path(POS_SOURCE_DIR);
    std::ifstream in(root / "scripts" / "sql" / name);
    std::stringstream text;
    text << in.rdbuf();
    if (text.str().empty()) throw std::runtime_error("cannot read scripts/sql/" + name);
    return text.str();
}

// A bulk statement over the rows first..last, both bound as $1 and $2.
inline void runOverRange(PGconn* conn, const char* statement, int64_t first, int64_t last) {
    const std::string from = std::to_string(first), to = std::to_string(last);
    const char* values[] = {from.c_str(), to.c_str()};
    PgResult r(PQexecParams(conn, statement, 2, nullptr, values, nullptr, nullptr, 0));
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) throw std::runtime_error(PQerrorMessage(conn));
}

// The store S001 and its cashier 5, as the benches that sell or close a day take them.
inline constexpr const char* kStoreWithCashier =
    "INSERT INTO stores (id, store_code, name) VALUES (1, 'S001', '本店');"
    "INSERT INTO up_users (id, username, name, name_kana, user_code)"
    " VALUES (5, 'tanaka', '田中', 'タナカ', '100000000000001');";

// What start-up registers, as it registers it; the bench registers the machine
// (and any clock) before, so that the services read them. The register's kept
// writes stay in memory: a bench never restarts.
template <class Registry>
void registerAsStartUp(Registry& registry) {
    registry.registerInstance(std::make_shared<UnsettledWrites>());
    StartupRegistrations::repositories(registry);
    StartupRegistrations::platform(registry);
    StartupRegistrations::services(registry);
}

class BenchDatabase {
public:
    // `prefix` names the database, with the process id after it.
    explicit BenchDatabase(const std::string& prefix)
        : name_(prefix + "_" + std::to_string(getpid())), admin_(connect("dbname=postgres")) {
        run(admin_.get(), "DROP DATABASE IF EXISTS " + name_);
        run(admin_.get(), "CREATE DATABASE " + name_);
        conn_ = connect("dbname=" + name_);
        run(conn_.get(), sqlFile("store_server_tables.sql"));
        registry.registerInstance(std::make_shared<PostgresAccess>("dbname=" + name_));
        DataSourceRegistration::schemaFor(registry).initializeLocalDataSource();
        run(conn_.get(),
            "INSERT INTO manufacturers (id, name) SELECT n, 'メーカー' || n FROM generate_series(1, 100) n");
    }

    ~BenchDatabase() {
        conn_.reset();
        registry.reset();
        PgResult r(PQexec(admin_.get(), ("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)").c_str()));
    }

    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    // The bench's own connection, beside the program's PostgresAccess in `registry`.
    PGconn* conn() const { return conn_.get(); }
    const std::string& name() const { return name_; }

    // Live products with ids and codes 1..rows ("49" and eleven digits), each
    // linked to a manufacturer; a smaller number than the table holds does nothing.
    void growProducts(int64_t rows) {
        if (rows <= products_) return;
        const char* statements[] = {
            "INSERT INTO products (id, code, name_full_size_14, name_full_size_25, unit_type, price, tax_percentage) "
            "SELECT n, '49' || lpad(n::text, 11, '0'), '商品' || n, '商品 ' || n, 'ko', 100 + n % 900, "
            "CASE WHEN n % 2 = 0 THEN 8 ELSE 10 END FROM generate_series($1::bigint, $2::bigint) n",
            "INSERT INTO products_manufacturer_links (product_id, manufacturer_id) "
            "SELECT n, 1 + n % 100 FROM generate_series($1::bigint, $2::bigint) n"};
        for (const char* statement : statements) runOverRange(conn_.get(), statement, products_ + 1, rows);
        run(conn_.get(), "ANALYZE products; ANALYZE products_manufacturer_links;");
        products_ = rows;
    }

    ServiceRegistry registry;

private:
    std::string name_;
    PgConn admin_;
    PgConn conn_;
    int64_t products_ = 0;
};

}  // namespace pos::bench
