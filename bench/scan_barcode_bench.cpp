// The scan a cashier feels on every item: ScanBarcodeService.detectBarCode
// for a 13-digit product code, a 20-character member code and a 15-character
// staff code, on a table of 1,000,000 products, each beside the bare prepared
// libpq statement that reads the same row the same way (the repository's own
// statement text, read from its debug log and prepared once). Run by `make bench`, which starts the server
// and exports PG*; the program makes its own database and drops it at exit.
//
// Counters: scan_us and bare_us are the median times of one lookup in
// microseconds, the two taken in turns; ratio is scan_us / bare_us;
// scan_cpu_us and bare_cpu_us the client's own processor time for one;
// placed_alike 1 when the bench ran on one core and both server processes on
// another (placed_alike.h), asked for by placed:1; placed:0 leaves the server
// processes where the machine puts them, as in a store; load the machine's.
// Each runs five times, for the median and the spread of those.
#include <libpq-fe.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "application/sale/scan_barcode_service.h"
#include "bench_connection.h"
#include "infrastructure/impl_repositories/local_customer_repository_impl.h"
#include "infrastructure/impl_repositories/local_product_repository_impl.h"
#include "infrastructure/impl_repositories/local_user_repository_impl.h"
#include "logged_statement.h"
#include "lookup_comparison.h"
#include "placed_alike.h"
#include "platform/service_registry.h"
#include "startup/data_source_registration.h"

namespace {

constexpr int64_t kProducts = 1'000'000;
constexpr int64_t kMembers = 100'000;
constexpr int64_t kStaff = 1'000;

// `prefix`, then `n` padded with zeros to `width` digits.
std::string code(const char* prefix, size_t width, int64_t n) {
    const std::string digits = std::to_string(n);
    std::string text = prefix;
    text.append(width - digits.size(), '0');
    text += digits;
    return text;
}
std::string productCode(int64_t n) { return code("49", 11, n); }
std::string memberCode(int64_t n) { return code("2", 19, n); }
std::string staffCode(int64_t n) { return code("1", 14, n); }

using pos::bench::Connection;
using pos::bench::sqlFile;

// A store database of its own: the store server's tables, the register's
// schema from its start-up, and the rows the scans read.
class ScanDatabase {
public:
    ScanDatabase() : name_("scan_barcode_bench_" + std::to_string(getpid())), admin_("dbname=postgres") {
        admin_.script("DROP DATABASE IF EXISTS " + name_);
        admin_.script("CREATE DATABASE " + name_);
        bare_ = std::make_unique<Connection>("dbname=" + name_);
        bare_->script(sqlFile("store_server_tables.sql"));
        registry.registerInstance(std::make_shared<pos::PostgresAccess>("dbname=" + name_));
        pos::DataSourceRegistration::schemaFor(registry).initializeLocalDataSource();
        bare_->script(
            "INSERT INTO manufacturers (id, name) SELECT n, 'メーカー' || n FROM generate_series(1, 100) n;"
            "INSERT INTO products (id, code, name_full_size_14, name_full_size_25, unit_type, price, tax_percentage)"
            " SELECT n, '49' || lpad(n::text, 11, '0'), '商品' || n, '商品 ' || n, 'item', 100 + n % 900,"
            " CASE WHEN n % 2 = 0 THEN 8 ELSE 10 END FROM generate_series(1, " +
            std::to_string(kProducts) +
            ") n;"
            "INSERT INTO products_manufacturer_links (product_id, manufacturer_id)"
            " SELECT n, 1 + n % 100 FROM generate_series(1, " +
            std::to_string(kProducts) +
            ") n;"
            "INSERT INTO ranks (id, discount_value, key, name) VALUES (1, 0, 1, 'レギュラー'), (2, 3, 2, 'シルバー');"
            "INSERT INTO customers (id, code, name, phone, point)"
            " SELECT n, '2' || lpad(n::text, 19, '0'), '会員' || n, '090' || lpad(n::text, 8, '0'), n % 1000"
            " FROM generate_series(1, " +
            std::to_string(kMembers) +
            ") n;"
            "INSERT INTO customers_rank_links (customer_id, rank_id)"
            " SELECT n, 1 + n % 2 FROM generate_series(1, " +
            std::to_string(kMembers) +
            ") n;"
            "INSERT INTO up_roles (id, type) VALUES (1, 'cashier'), (2, 'ROLE3');"
            "INSERT INTO up_users (id, username, name, user_code)"
            " SELECT n, 'staff' || n, '販売員' || n, '1' || lpad(n::text, 14, '0')"
            " FROM generate_series(1, " +
            std::to_string(kStaff) +
            ") n;"
            "INSERT INTO up_users_role_links (user_id, role_id)"
            " SELECT n, 1 + n % 2 FROM generate_series(1, " +
            std::to_string(kStaff) +
            ") n;"
            "ANALYZE products; ANALYZE products_manufacturer_links; ANALYZE customers; ANALYZE customers_rank_links;"
            "ANALYZE up_users; ANALYZE up_users_role_links");
        scans = std::make_unique<pos::ScanBarcodeService>(std::make_shared<pos::LocalCustomerRepositoryImpl>(registry),
                                                          std::make_shared<pos::LocalUserRepositoryImpl>(registry),
                                                          std::make_shared<pos::LocalProductRepositoryImpl>(registry));
        // The repositories' statements word for word, as they send them, so
        // the bare side reads the same joins in the same order.
        const auto scanned = [this](const std::string& code) { scans->detectBarCode(code); };
        bare_->prepare("product", pos::bench::statementOf(scanned, productCode(1)));
        bare_->prepare("member", pos::bench::statementOf(scanned, memberCode(1)));
        bare_->prepare("staff", pos::bench::statementOf(scanned, staffCode(1)));
    }

    ~ScanDatabase() {
        scans.reset();
        bare_.reset();
        registry.reset();
        try {
            admin_.script("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
        } catch (const std::exception&) {}
    }

    Connection& bare() { return *bare_; }

    pos::ServiceRegistry registry;
    std::unique_ptr<pos::ScanBarcodeService> scans;

private:
    std::string name_;
    Connection admin_;
    std::unique_ptr<Connection> bare_;
};

ScanDatabase& database() {
    static ScanDatabase db;
    return db;
}

void compare(benchmark::State& state, int64_t rows, std::string (*code)(int64_t), const char* bareStatement) {
    auto& db = database();
    std::optional<pos::bench::PlacedAlike> placed;
    if (state.range(0) == 1) {
        placed.emplace(std::vector<pid_t>{pos::bench::backendPid(db.bare()),
                                          pos::bench::backendPid(db.registry.get<pos::PostgresAccess>())});
    }
    pos::bench::compareWithBare(
        state, pos::bench::sampleCodes(rows, code), "scan",
        [&](const std::string& scanned) { return db.scans->detectBarCode(scanned).index(); },
        [&](const std::string& scanned) {
            if (PQntuples(db.bare().execute(bareStatement, {scanned}).get()) != 1) throw std::runtime_error("no row");
        });
    state.counters["placed_alike"] = placed && placed->held() ? 1 : 0;
}

void BM_ScanProductCode13(benchmark::State& state) { compare(state, kProducts, productCode, "product"); }
// Placed and unplaced (placed:1 and placed:0), as in the header.
void repeated(benchmark::internal::Benchmark* b) {
    b->ArgName("placed")
        ->Arg(1)
        ->Arg(0)
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(0.5)
        ->Repetitions(5)
        ->DisplayAggregatesOnly(true);
}

BENCHMARK(BM_ScanProductCode13)->Apply(repeated);

void BM_ScanMemberCode20(benchmark::State& state) { compare(state, kMembers, memberCode, "member"); }
BENCHMARK(BM_ScanMemberCode20)->Apply(repeated);

void BM_ScanStaffCode15(benchmark::State& state) { compare(state, kStaff, staffCode, "staff"); }
BENCHMARK(BM_ScanStaffCode15)->Apply(repeated);

}  // namespace
