// Reading rows through the table manager on the throwaway server that
// `make bench` starts: the statement, the transfer and the conversion of every
// value by its column type.
#include <memory>

#include <benchmark/benchmark.h>

#include "infrastructure/data_sources/local_tables.h"
#include "infrastructure/tablequery/postgres_manager.h"
#include "platform/service_registry.h"
#include "startup/data_source_registration.h"

namespace {

struct Fixture {
    pos::ServiceRegistry registry;
    Fixture() {
        registry.registerInstance(std::make_shared<pos::PostgresAccess>(""));
        pos::DataSourceRegistration::schemaFor(registry).initializeLocalDataSource();
        auto& access = registry.get<pos::PostgresAccess>();
        access.execute("TRUNCATE products");
        access.execute(
            "INSERT INTO products (code, name_full_size_14, tax_percentage, price, size_width, deleted_at) "
            "SELECT lpad(n::text, 13, '4'), '商品' || n, 10, 100 + n, 1.5, NULL FROM generate_series(1, 300) n");
    }
};

void BM_ReadProducts(benchmark::State& state) {
    static Fixture fixture;
    pos::PostgresManager<pos::Json> products(fixture.registry, pos::local_tables::products());
    for (auto _ : state) {
        pos::Query q(products.columns());
        q.limit = static_cast<int>(state.range(0));
        auto rows = products.read(q);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_ReadProducts)->Arg(1)->Arg(300);

}  // namespace
