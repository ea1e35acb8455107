#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "infrastructure/data_sources/local_schema.h"
#include "infrastructure/tablequery/postgres_access.h"
#include "platform/service_registry.h"
#include "support/test_database.h"

namespace pos::test {

// A file of scripts/sql, found from this source file's place in the tree.
inline std::string storeSqlFile(const std::string& name) {
    const auto root = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
    std::ifstream in(root / "scripts" / "sql" / name);
    std::stringstream text;
    text << in.rdbuf();
    if (text.str().empty()) throw std::runtime_error("cannot read scripts/sql/" + name);
    return text.str();
}

// A database of its own, laid out as a store's: the store server's tables,
// the register's schema from its start-up routine, then the store server's
// extra columns. Each test adds its own few rows.
class SalesDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry.registerInstance(std::make_shared<PostgresAccess>(db.connectionString()));
        db.exec(storeSqlFile("store_server_tables.sql"));
        LocalSchema(registry).initializeLocalDataSource();
        db.exec(storeSqlFile("store_server_columns.sql"));
    }

    PostgresAccess& access() { return registry.get<PostgresAccess>(); }

    // Runs a statement on the register's own connection.
    std::vector<Json> sql(const std::string& text, const std::vector<Json>& params = {}) {
        return access().query(text, {}, params);
    }

    // Rows as another register would see them: through a connection of its own.
    std::vector<Json> committed(const std::string& text) { return PostgresAccess(db.connectionString()).query(text); }

    // The server ends the register's connection, as when the network goes.
    void loseConnection() {
        db.exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + db.name() +
                "' AND pid <> pg_backend_pid()");
    }

    TestDatabase db;
    ServiceRegistry registry;
};

}  // namespace pos::test
