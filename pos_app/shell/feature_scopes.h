#pragma once

#include "platform/service_registry.h"
#include "presentation/pages/app/feature_scopes.h"

namespace pos {

// Each feature's scope from what start-up has registered; the app-wide
// holders are made here unless they already are. Every member is required:
// a piece nothing registered throws a StartupFailure with the catalog's text,
// after a debug-log line that names it.
SessionScope sessionScope(ServiceRegistry& registry);
CheckOutScope checkOutScope(ServiceRegistry& registry);
StoreDayScope storeDayScope(ServiceRegistry& registry);
SettingsScope settingsScope(ServiceRegistry& registry);
FeatureScopes featureScopes(ServiceRegistry& registry);

}  // namespace pos
