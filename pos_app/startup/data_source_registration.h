#pragma once

#include "infrastructure/data_sources/local_schema.h"
#include "platform/service_registry.h"

namespace pos {

// The data sources of users, stores, peripherals and products, registered as
// ready-made instances over the registered connection once the tables exist
// (the store information repository reads through the stores one).
struct DataSourceRegistration {
    // One that is registered already is kept, so a second run changes nothing.
    static void initialize(ServiceRegistry& registry);

    // The schema routine over the registered connection, as start-up runs
    // it: `initialize` once the tables exist.
    static LocalSchema schemaFor(ServiceRegistry& registry);
};

}  // namespace pos
