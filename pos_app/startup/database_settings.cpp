/*
 * Copies the connection details from the Flavor and the limits from the start-up settings into one
 * value; nothing is opened or checked here.
 */
#include "startup/database_settings.h"

namespace pos {

PostgresSettings databaseSettings(const Flavor& flavor, const StartupSettings& settings) {
    PostgresSettings database;
    database.host = flavor.databaseHost;
    database.port = flavor.databasePort;
    database.database = flavor.databaseName;
    database.user = flavor.databaseUsername;
    database.password = flavor.databasePassword;
    database.requireTls = flavor.sslRequired;
    database.limits = settings.databaseLimits;
    return database;
}

}  // namespace pos
