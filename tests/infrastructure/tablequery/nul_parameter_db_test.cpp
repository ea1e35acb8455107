// A text parameter holding NUL: the client would send it cut at the NUL, so a
// scanned "AB\0ZZZZ" would find the product "AB". It is refused before any
// statement runs.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../impl_repositories/store_database.h"
#include "domain/core/database_error.h"
#include "infrastructure/impl_repositories/local_product_repository_impl.h"
#include "infrastructure/tablequery/postgres_access.h"
#include "platform/service_registry.h"

namespace pos {
namespace {

const std::string kCutCode("4901111111111\0ZZZZ", 18);

TEST(NulParameter, AScannedCodeHoldingNulFindsNothingAndIsRefused) {
    test::StoreDatabase store;
    store.exec(
        "INSERT INTO products (id, code, name_full_size_25, name_full_size_14, unit_type, price, tax_percentage) "
        "VALUES (1, '4901111111111', 'お茶 500ml', 'お茶', 'hon', 120, 8)");
    LocalProductRepositoryImpl products{store.registry};
    try {
        const auto found = products.getByCode(kCutCode);
        ADD_FAILURE() << "the code was cut to " << found.code();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.sqlState(), "22021");
        EXPECT_NE(std::string(e.what()).find("NUL"), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find("ZZZZ"), std::string::npos) << "the message quotes no value";
    }
    EXPECT_EQ(products.getByCode("4901111111111").code(), "4901111111111") << "the connection stays usable";
}

TEST(NulParameter, NoStatementRunsAndATransactionStoresNothing) {
    test::StoreDatabase store;
    auto& access = store.registry.get<PostgresAccess>();
    access.query("CREATE TABLE scans (code text, n int)");
    auto count = [&] { return access.query("SELECT count(*) AS n FROM scans").at(0)["n"].get<int64_t>(); };

    // The NUL anywhere, in any parameter; lists and maps travel as JSON text, which escapes it.
    const std::vector<std::vector<Json>> refused = {
        {kCutCode, 1}, {"ok", std::string("\0", 1)}, {std::string("end\0", 4), 2}};
    for (const auto& values : refused) {
        EXPECT_THROW(access.query("INSERT INTO scans VALUES ($1, $2)", {}, values), DatabaseError);
    }
    EXPECT_EQ(count(), 0);

    EXPECT_THROW(access.transaction([&] {
        access.query("INSERT INTO scans VALUES ($1, $2)", {}, {"before", 1});
        access.query("INSERT INTO scans VALUES ($1, $2)", {}, {kCutCode, 2});
    }),
                 DatabaseError);
    EXPECT_EQ(count(), 0) << "the statement before the refused one is rolled back";

    access.query("INSERT INTO scans VALUES ($1, $2)", {}, {Json::array({std::string("a\0b", 3)}), 3});
    EXPECT_EQ(count(), 1) << "a list's JSON text carries the NUL escaped";
}

}  // namespace
}  // namespace pos
