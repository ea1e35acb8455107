// Creates and migrates the register's tables in the database that the libpq
// environment (PGHOST, PGPORT, PGUSER, PGPASSWORD, PGDATABASE) names, exactly
// as the register does at start-up.
#include <exception>
#include <iostream>
#include <memory>

#include "infrastructure/tablequery/postgres_access.h"
#include "platform/service_registry.h"
#include "startup/data_source_registration.h"

int main() {
    try {
        pos::ServiceRegistry registry;
        registry.registerInstance(std::make_shared<pos::PostgresAccess>(""));
        pos::DataSourceRegistration::schemaFor(registry).initializeLocalDataSource();
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "create_schema: " << e.what() << "\n";
        return 1;
    }
}
