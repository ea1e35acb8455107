#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "infrastructure/tablequery/postgres_access.h"
#include "platform/service_registry.h"
#include "startup/data_source_registration.h"
#include "support/store_sql.h"
#include "support/test_database.h"

namespace pos::test {

// A database of its own, laid out as a store's: the store server's tables,
// the register's schema from its start-up routine, then the store server's
// extra columns. Each test adds its own few rows.
class SalesDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry.registerInstance(std::make_shared<PostgresAccess>(db.connectionString()));
        DataSourceRegistration::initialize(registry);
    }

    PostgresAccess& access() { return registry.get<PostgresAccess>(); }

    // Runs a statement on the register's own connection.
    std::vector<Json> sql(const std::string& text, const std::vector<Json>& params = {}) {
        return access().query(text, {}, params);
    }

    // Rows as another register would see them: through a connection of its own.
    std::vector<Json> committed(const std::string& text) { return PostgresAccess(db.connectionString()).query(text); }

    // The server ends the register's connection, as when the network goes.
    // A connection lost before is opened again first, so there is one to end.
    // Only client connections: an autovacuum worker on the database is the
    // server's own and may not be ended by the test's role.
    void loseConnection() {
        access().query("SELECT 1");
        db.exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + db.name() +
                "' AND pid <> pg_backend_pid() AND backend_type = 'client backend'");
    }

    TestDatabase db{TestDatabase::Layout::store};
    ServiceRegistry registry;
};

}  // namespace pos::test
