/*
 * Runs the schema routine against a test database and checks the data sources it leaves in the
 * registry. The registry needs a PostgresAccess first; the routine then registers four data
 * sources, each bound to its table. The second test makes a repository before that step, to show
 * that it looks for its data source when used and not when made.
 */
#include "startup/data_source_registration.h"

#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "domain/repositories/local_store_info_repository.h"
#include "infrastructure/data_sources/local_data_sources.h"
#include "infrastructure/data_sources/unread_data_sources.h"
#include "infrastructure/tablequery/postgres_access.h"
#include "platform/service_registry.h"
#include "startup/startup_registrations.h"
#include "support/test_database.h"

namespace pos {
namespace {

class DataSourceRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override { registry.registerInstance(std::make_shared<PostgresAccess>(db.connectionString())); }

    // Members are destroyed in reverse order, so the registry lets go of its database access
    // before the test database goes.
    test::TestDatabase db;
    ServiceRegistry registry;
};

TEST_F(DataSourceRegistrationTest, TheSchemaRoutineRegistersFourReadyDataSourcesAndASecondRunKeepsThem) {
    DataSourceRegistration::schemaFor(registry).initializeLocalDataSource();
    ASSERT_TRUE(registry.isRegistered<LocalUserDataSource>());
    ASSERT_TRUE(registry.isRegistered<LocalStoreDataSource>());
    ASSERT_TRUE(registry.isRegistered<LocalPeripheralDataSource>());
    ASSERT_TRUE(registry.isRegistered<LocalProductDataSource>());
    const std::map<std::string, std::string> tables{
        {"users", registry.get<LocalUserDataSource>().tableName()},
        {"stores", registry.get<LocalStoreDataSource>().tableName()},
        {"peripherals", registry.get<LocalPeripheralDataSource>().tableName()},
        {"products", registry.get<LocalProductDataSource>().tableName()}};
    // Comparing whole maps shows every wrong table name in one failure. The names follow no single
    // pattern: users live in up_users and peripherals in the singular peripheral.
    EXPECT_EQ(
        tables,
        (std::map<std::string, std::string>{
            {"users", "up_users"}, {"stores", "stores"}, {"peripherals", "peripheral"}, {"products", "products"}}));

    // Addresses are compared after the second run: references handed out earlier must stay valid,
    // so the routine may neither replace the objects nor fail on a repeated registration.
    auto* users = &registry.get<LocalUserDataSource>();
    auto* stores = &registry.get<LocalStoreDataSource>();
    DataSourceRegistration::schemaFor(registry).initializeLocalDataSource();
    EXPECT_EQ(&registry.get<LocalUserDataSource>(), users);
    EXPECT_EQ(&registry.get<LocalStoreDataSource>(), stores);
}

// Start-up registers the repositories before the tables exist: the store
// information repository finds the stores data source at each use.
TEST_F(DataSourceRegistrationTest, TheStoreRepositoryMadeBeforeTheTablesReadsThroughTheStoresDataSourceLater) {
    StartupRegistrations::repositories(registry);
    auto& stores = registry.get<LocalStoreInfoRepository>();
    // The lookup of the repository succeeded above; only reading through it fails while no stores
    // data source is registered.
    EXPECT_THROW(stores.getById(1), ServiceNotRegisteredError);

    DataSourceRegistration::schemaFor(registry).initializeLocalDataSource();
    db.exec("INSERT INTO stores (id, store_code, name) VALUES (1, 'S001', '本店')");
    // This is the same repository object that threw before, so it kept no trace of the failed
    // lookup.
    const auto store = stores.getById(1);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->nameRM, "本店");
}

}  // namespace
}  // namespace pos
