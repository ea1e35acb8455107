#pragma once

#include <memory>
#include <string>
#include <vector>

#include "infrastructure/tablequery/postgres_access.h"
#include "platform/service_registry.h"
#include "startup/data_source_registration.h"
#include "support/store_sql.h"
#include "support/test_database.h"

namespace pos::test {

// A database of its own with the store server's tables and the register's
// schema as start-up leaves it; each test adds the few rows it needs.
class StoreDatabase {
public:
    StoreDatabase() {
        registry.registerInstance(std::make_shared<PostgresAccess>(db.connectionString()));
        DataSourceRegistration::initialize(registry);
    }

    // Fixture rows; no outside text ever reaches these.
    void exec(const std::string& sql) const { db.exec(sql); }
    std::vector<Json> rows(const std::string& sql) { return registry.get<PostgresAccess>().query(sql); }

    TestDatabase db{TestDatabase::Layout::store};
    ServiceRegistry registry;
};

}  // namespace pos::test
