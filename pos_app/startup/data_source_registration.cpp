/*
 * Registers four data sources over the registry's connection, and builds the schema object that
 * does so through a callback.
 */
#include "startup/data_source_registration.h"

#include <memory>

#include "infrastructure/data_sources/local_data_sources.h"
#include "infrastructure/data_sources/unread_data_sources.h"
#include "infrastructure/tablequery/connection_source.h"

namespace pos {
namespace {

template <typename DataSource>
void registerReady(ServiceRegistry& registry) {
    // Keeps the instance that others may already hold.
    if (!registry.isRegistered<DataSource>()) {
        registry.registerInstance(std::make_shared<DataSource>(ConnectionSource(registry)));
    }
}

}  // namespace

void DataSourceRegistration::initialize(ServiceRegistry& registry) {
    registerReady<LocalUserDataSource>(registry);
    registerReady<LocalStoreDataSource>(registry);
    registerReady<LocalPeripheralDataSource>(registry);
    registerReady<LocalProductDataSource>(registry);
}

LocalSchema DataSourceRegistration::schemaFor(ServiceRegistry& registry) {
    // The callback holds the registry by reference, so the registry must outlive the returned
    // schema.
    return LocalSchema(ConnectionSource(registry), [&registry] { initialize(registry); });
}

}  // namespace pos
