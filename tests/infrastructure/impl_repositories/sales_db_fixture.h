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

    // The database goes away (the network down, its server stopped): the
    // register's session has ended, and none opens until databaseBack().
    void databaseAway() {
        access().query("SELECT 1");
        const auto admin = connectOrThrow("dbname=postgres");
        for (const std::string& text :
             {"ALTER DATABASE " + db.name() + " ALLOW_CONNECTIONS false",
              "SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity WHERE datname = '" + db.name() +
                  "' AND backend_type = 'client backend'"}) {
            const PgResult result(PQexec(admin.get(), text.c_str()));
            ASSERT_NE(PQresultStatus(result.get()), PGRES_FATAL_ERROR) << PQerrorMessage(admin.get());
        }
    }
    void databaseBack() {
        const auto admin = connectOrThrow("dbname=postgres");
        const PgResult result(PQexec(admin.get(), ("ALTER DATABASE " + db.name() + " ALLOW_CONNECTIONS true").c_str()));
        ASSERT_EQ(PQresultStatus(result.get()), PGRES_COMMAND_OK) << PQerrorMessage(admin.get());
    }

    TestDatabase db{TestDatabase::Layout::store};
    ServiceRegistry registry;
};

}  // namespace pos::test
