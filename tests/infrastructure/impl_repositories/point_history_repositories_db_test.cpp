/*
 * Creates the two customer point history tables through their repositories and then counts them in
 * the database's own catalogue. The repositories are handed a registry that already holds the
 * PostgresAccess for the test database.
 */
#include <memory>

#include <gtest/gtest.h>

#include "infrastructure/impl_repositories/local_customer_point_history_customer_link_repository_impl.h"
#include "infrastructure/impl_repositories/local_customer_point_history_repository_impl.h"
#include "infrastructure/tablequery/postgres_access.h"
#include "platform/service_registry.h"
#include "support/test_database.h"

namespace pos {
namespace {

TEST(PointHistoryRepositories, CreateTheirTablesOnceAndAgainHarmlessly) {
    test::TestDatabase db;
    ServiceRegistry registry;
    registry.registerInstance(std::make_shared<PostgresAccess>(db.connectionString()));
    LocalCustomerPointHistoryRepositoryImpl histories(registry);
    LocalCustomerPointHistoryCustomerLinkRepositoryImpl links(registry);
    // The second round meets tables that already exist; an exception from either createDB would
    // fail the test.
    for (int run = 0; run < 2; ++run) {
        histories.createDB();
        links.createDB();
    }
    auto conn = db.connect();
    test::PgResult r(PQexec(conn.get(),
                            "SELECT count(*) FROM information_schema.tables WHERE table_name IN "
                            "('customer_point_histories', 'customer_point_histories_customer_links')"));
    // Checked first, since a failed query has no row for PQgetvalue to read.
    ASSERT_EQ(PQresultStatus(r.get()), PGRES_TUPLES_OK);
    EXPECT_STREQ(PQgetvalue(r.get(), 0, 0), "2");
}

}  // namespace
}  // namespace pos
