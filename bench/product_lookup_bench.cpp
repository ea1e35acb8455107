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

#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_database.h"
#include "infrastructure/impl_repositories/local_customer_repository_impl.h"
#include "infrastructure/impl_repositories/local_product_repository_impl.h"
#include "lookup_comparison.h"

namespace {

using pos::bench::PgResult;
using pos::bench::run;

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
    LookupDatabase() : db_("product_lookup_bench") {
        run(db_.conn(),
            "INSERT INTO ranks (id, discount_value, key, name) VALUES (1, 0, 1, 'ワカバ'), (2, 3, 2, 'ヒマワリ')");
        prepare("product_by_code", "SELECT * FROM products WHERE code = $1 AND deleted_at IS NULL");
        prepare("member_by_code", "SELECT * FROM customers WHERE code = $1");
    }

    void growProducts(int64_t rows) { db_.growProducts(rows); }
    pos::ServiceRegistry& registry() { return db_.registry; }

    void growMembers(int64_t rows) {
        if (rows <= members_) return;
        const char* statements[] = {
            "INSERT INTO customers (id, code, name, phone, rank, point) "
            "SELECT n, 'M' || lpad(n::text, 12, '0'), '会員' || n, '090' || lpad(n::text, 8, '0'), 1, n % 1000 "
            "FROM generate_series($1::bigint, $2::bigint) n",
            "INSERT INTO customers_rank_links (customer_id, rank_id) "
            "SELECT n, 1 + n % 2 FROM generate_series($1::bigint, $2::bigint) n"};
        for (const char* statement : statements) pos::bench::runOverRange(db_.conn(), statement, members_ + 1, rows);
        run(db_.conn(), "ANALYZE customers; ANALYZE customers_rank_links;");
        members_ = rows;
    }

    // One bare lookup: the prepared statement, its one row, nothing converted.
    int bareLookup(const char* statement, const std::string& code) {
        const char* values[] = {code.c_str()};
        PgResult r(PQexecPrepared(db_.conn(), statement, 1, values, nullptr, nullptr, 0));
        if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) throw std::runtime_error(PQerrorMessage(db_.conn()));
        return PQntuples(r.get());
    }

private:
    void prepare(const char* statementName, const char* text) {
        PgResult r(PQprepare(db_.conn(), statementName, text, 1, nullptr));
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) throw std::runtime_error(PQerrorMessage(db_.conn()));
    }

    pos::bench::BenchDatabase db_;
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
    pos::LocalProductRepositoryImpl products(db.registry());
    const auto codes = sampleCodes(state.range(0), productCode);
    compare(state, codes, "product_by_code", [&](const std::string& code) { return products.getByCode(code).id(); });
}
BENCHMARK(BM_ProductByCode)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

void BM_MemberByBarcode(benchmark::State& state) {
    auto& db = database();
    db.growMembers(state.range(0));
    pos::LocalCustomerRepositoryImpl customers(db.registry());
    const auto codes = sampleCodes(state.range(0), memberCode);
    compare(state, codes, "member_by_code", [&](const std::string& code) { return customers.getByCode(code).id(); });
}
BENCHMARK(BM_MemberByBarcode)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

}  // namespace
