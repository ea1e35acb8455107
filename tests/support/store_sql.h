#pragma once

#include <string>

#include "platform/service_registry.h"
#include "support/test_database.h"

namespace pos::test {

// A file of scripts/sql, the store server's SQL that `make run` also loads.
std::string storeSqlFile(const std::string& name);

// Lays a test database out as a store's: the store server's tables, the
// register's schema from its start-up routine (on the PostgresAccess already
// registered in `registry`), then the store server's extra columns.
void prepareStoreDatabase(const TestDatabase& db, ServiceRegistry& registry);

}  // namespace pos::test
