// A scan's lookups on store-sized tables: a product by its code through the
// product repository and a member by the code on the card through the
// customer repository, each beside a bare prepared libpq SELECT of the same
// row on the same server. Run by `make bench`, which starts the server and
// exports PG*; the program makes its own database and drops it at exit.
//
// Each benchmark times the repository lookup; the counters give the mean
// repository and bare lookup times in microseconds and their ratio. The table
// grows from 10,000 to 1,000,000 rows across the arguments: with the lookups
// index-backed the times stay flat.
#include <libpq-fe.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "infrastructure/data_sources/local_schema.h"
#include "infrastructure/impl_repositories/local_customer_repository_impl.h"
#include "infrastructure/impl_repositories/local_product_repository_impl.h"
#include "lookup_comparison.h"

namespace {

struct PgConnDeleter {
    void operator()(PGconn* c) const { PQfinish(c); }
};
using PgConn = std::unique_ptr<PGconn, PgConnDeleter>;
struct PgResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using PgResult = std::unique_ptr<PGresult, PgResultDeleter>;

PgConn connect(const std::string& conninfo) {
    PgConn conn(PQconnectdb(conninfo.c_str()));
    if (!conn || PQstatus(conn.get()) != CONNECTION_OK) {
        throw std::runtime_error(std::string("cannot reach the bench server (run `make bench`): ") +
                                 (conn ? PQerrorMessage(conn.get()) : "out of memory"));
    }
    return conn;
}

void run(PGconn* conn, const std::string& sql) {
    PgResult r(PQexec(conn, sql.c_str()));
    const auto status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw std::runtime_error(PQerrorMessage(conn));
    }
}

std::string sqlFile(const std::string& name) {
    const auto root = std::filesystem::path(POS_SOURCE_DIR);
    std::ifstream in(root / "scripts" / "sql" / name);
    std::stringstream text;
    text << in.rdbuf();
    if (text.str().empty()) throw std::runtime_error("cannot read scripts/sql/" + name);
    return text.str();
}

std::string productCode(int64_t n) {
    std::string digits = std::to_string(n);
    return "49" + std::string(11 - digits.size(), '0') + digits;
}

std::string memberCode(int64_t n) {
    std::string digits = std::to_string(n);
    return "M" + std::string(12 - digits.size(), '0') + digits;
}

// The bench database with the store server's tables and the register's
// schema, its product and member tables grown on demand.
class LookupDatabase {
public:
    LookupDatabase() : name_("product_lookup_bench_" + std::to_string(getpid())), admin_(connect("dbname=postgres")) {
        run(admin_.get(), "DROP DATABASE IF EXISTS " + name_);
        run(admin_.get(), "CREATE DATABASE " + name_);
        conn_ = connect("dbname=" + name_);
        run(conn_.get(), sqlFile("store_server_tables.sql"));
        registry.registerInstance(std::make_shared<pos::PostgresAccess>("dbname=" + name_));
        pos::LocalSchema(registry).initializeLocalDataSource();
        run(conn_.get(),
            "INSERT INTO manufacturers (id, name) SELECT n, 'メーカー' || n FROM generate_series(1, 100) n;"
            "INSERT INTO ranks (id, discount_value, key, name) VALUES (1, 0, 1, 'ワカバ'), (2, 3, 2, 'ヒマワリ')");
        prepare("product_by_code", "SELECT * FROM products WHERE code = $1 AND deleted_at IS NULL");
        prepare("member_by_code", "SELECT * FROM customers WHERE code = $1");
    }

    ~LookupDatabase() {
        conn_.reset();
        registry.reset();
        PgResult r(PQexec(admin_.get(), ("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)").c_str()));
    }

    void growProducts(int64_t rows) {
        if (rows <= products_) return;
        const char* statements[] = {
            "INSERT INTO products (id, code, name_full_size_14, name_full_size_25, unit_type, price, tax_percentage) "
            "SELECT n, '49' || lpad(n::text, 11, '0'), '商品' || n, '商品 ' || n, 'ko', 100 + n % 900, "
            "CASE WHEN n % 2 = 0 THEN 8 ELSE 10 END FROM generate_series($1::bigint, $2::bigint) n",
            "INSERT INTO products_manufacturer_links (product_id, manufacturer_id) "
            "SELECT n, 1 + n % 100 FROM generate_series($1::bigint, $2::bigint) n"};
        for (const char* statement : statements) runOverRange(statement, products_ + 1, rows);
        run(conn_.get(), "ANALYZE products; ANALYZE products_manufacturer_links;");
        products_ = rows;
    }

    void growMembers(int64_t rows) {
        if (rows <= members_) return;
        const char* statements[] = {
            "INSERT INTO customers (id, code, name, phone, rank, point) "
            "SELECT n, 'M' || lpad(n::text, 12, '0'), '会員' || n, '090' || lpad(n::text, 8, '0'), 1, n % 1000 "
            "FROM generate_series($1::bigint, $2::bigint) n",
            "INSERT INTO customers_rank_links (customer_id, rank_id) "
            "SELECT n, 1 + n % 2 FROM generate_series($1::bigint, $2::bigint) n"};
        for (const char* statement : statements) runOverRange(statement, members_ + 1, rows);
        run(conn_.get(), "ANALYZE customers; ANALYZE customers_rank_links;");
        members_ = rows;
    }

    // One bare lookup: the prepared statement, its one row, nothing converted.
    int bareLookup(const char* statement, const std::string& code) {
        const char* values[] = {code.c_str()};
        PgResult r(PQexecPrepared(conn_.get(), statement, 1, values, nullptr, nullptr, 0));
        if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) throw std::runtime_error(PQerrorMessage(conn_.get()));
        return PQntuples(r.get());
    }

    pos::ServiceRegistry registry;

private:
    // A bulk statement over the rows first..last, both bound.
    void runOverRange(const char* statement, int64_t first, int64_t last) {
        const std::string from = std::to_string(first), to = std::to_string(last);
        const char* values[] = {from.c_str(), to.c_str()};
        PgResult r(PQexecParams(conn_.get(), statement, 2, nullptr, values, nullptr, nullptr, 0));
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) throw std::runtime_error(PQerrorMessage(conn_.get()));
    }

    void prepare(const char* statementName, const char* text) {
        PgResult r(PQprepare(conn_.get(), statementName, text, 1, nullptr));
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) throw std::runtime_error(PQerrorMessage(conn_.get()));
    }

    std::string name_;
    PgConn admin_;
    PgConn conn_;
    int64_t products_ = 0;
    int64_t members_ = 0;
};

LookupDatabase& database() {
    static LookupDatabase db;
    return db;
}

using pos::bench::sampleCodes;

template <typename RepositoryLookup>
void compare(benchmark::State& state, const std::vector<std::string>& codes, const char* bareStatement,
             RepositoryLookup&& repositoryLookup) {
    pos::bench::compareWithBare(state, codes, "repository", repositoryLookup, [&](const std::string& code) {
        if (database().bareLookup(bareStatement, code) != 1) throw std::runtime_error("no row");
    });
}

void BM_ProductByCode(benchmark::State& state) {
    auto& db = database();
    db.growProducts(state.range(0));
    pos::LocalProductRepositoryImpl products(db.registry);
    const auto codes = sampleCodes(state.range(0), productCode);
    compare(state, codes, "product_by_code", [&](const std::string& code) { return products.getByCode(code).id(); });
}
BENCHMARK(BM_ProductByCode)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

void BM_MemberByBarcode(benchmark::State& state) {
    auto& db = database();
    db.growMembers(state.range(0));
    pos::LocalCustomerRepositoryImpl customers(db.registry);
    const auto codes = sampleCodes(state.range(0), memberCode);
    compare(state, codes, "member_by_code", [&](const std::string& code) { return customers.getByCode(code).id(); });
}
BENCHMARK(BM_MemberByBarcode)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

}  // namespace
