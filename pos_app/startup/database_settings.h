#pragma once

#include "infrastructure/config/flavor.h"
#include "infrastructure/config/startup_settings.h"
#include "infrastructure/tablequery/postgres_access.h"

namespace pos {

// Where and how start-up opens the database: the active environment's
// address and account, TLS as it asks, and the deployment's time limits.
PostgresSettings databaseSettings(const Flavor& flavor, const StartupSettings& settings);

}  // namespace pos
