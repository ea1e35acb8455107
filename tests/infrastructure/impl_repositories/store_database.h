#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "infrastructure/data_sources/local_schema.h"
#include "infrastructure/tablequery/postgres_access.h"
#include "platform/service_registry.h"
#include "support/test_database.h"

namespace pos::test {

// A database of its own with the store server's tables and the register's
// schema as start-up leaves it; each test adds the few rows it needs.
class StoreDatabase {
public:
    StoreDatabase() {
        registry.registerInstance(std::make_shared<PostgresAccess>(db.connectionString()));
        db.exec(sqlFile("store_server_tables.sql"));
        LocalSchema(registry).initializeLocalDataSource();
        db.exec(sqlFile("store_server_columns.sql"));
    }

    static std::string sqlFile(const std::string& name) {
        const auto root = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
        std::ifstream in(root / "scripts" / "sql" / name);
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().empty()) throw std::runtime_error("cannot read scripts/sql/" + name);
        return text.str();
    }

    // Fixture rows; no outside text ever reaches these.
    void exec(const std::string& sql) const { db.exec(sql); }
    std::vector<Json> rows(const std::string& sql) { return registry.get<PostgresAccess>().query(sql); }

    TestDatabase db;
    ServiceRegistry registry;
};

}  // namespace pos::test
