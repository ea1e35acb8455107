#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "infrastructure/config/flavor.h"
#include "infrastructure/config/startup_settings.h"
#include "infrastructure/tablequery/postgres_access.h"
#include "platform/service_registry.h"
#include "startup/startup_failure.h"

namespace pos {

// The register's start-up before any screen: the machine's device id, the
// preferences store, the configuration (vault, else the cached copy), the
// `.env` file and the active environment, the HTTP clients and the client
// certificate, the one database connection, every repository, the tables,
// and every service and app-wide state holder. It blocks on the vault and
// the database, so it runs on a worker, never on the UI thread.
//
// The caller registers beforehand what belongs to the UI loop: the
// connectivity monitor (its events go there) and the Dispatcher of the UI
// loop, with the StoreWorker the state holders hand their database steps to.
// A registered DeviceInfo, Clock, print server or USB enumerator is kept, so
// tests can give their own.
class StartupSequence {
public:
    StartupSequence(ServiceRegistry& registry, StartupSettings::Lookup lookup)
        : registry_(registry), lookup_(std::move(lookup)) {}

    // Runs once. Any failure ends it with a StartupFailure that names what is
    // missing and how to set it; it is written to the debug log too.
    void initializeDependencies();

    // The configuration, HTTP and database part; the preferences store and
    // LocalService are registered before it.
    void initializeApi();

    // A connection opened ahead, beside the vault, with the settings it was
    // opened with; none when the `.env` file could not give them.
    struct EarlyConnection {
        std::optional<PostgresSettings> settings;
        std::shared_ptr<PostgresAccess> access;
        std::exception_ptr failure;
    };

private:
    void run();
    void registerMachine();
    void openPreferences();
    void openDatabase(const Flavor& flavor, EarlyConnection early);
    void createTables();

    ServiceRegistry& registry_;
    StartupSettings::Lookup lookup_;
    StartupSettings settings_;
};

}  // namespace pos
