#pragma once

#include "platform/service_registry.h"
#include "presentation/pages/app/feature_scopes.h"

namespace pos {

// Each feature's scope from what start-up has registered; the app-wide
// holders are made here unless they already are. What is not registered
// stays empty, so a test registers only what its page uses; the started
// program registers all of it.
SessionScope sessionScope(ServiceRegistry& registry);
LookUpScope lookUpScope(ServiceRegistry& registry);
CheckOutScope checkOutScope(ServiceRegistry& registry);
StoreDayScope storeDayScope(ServiceRegistry& registry);
SettingsScope settingsScope(ServiceRegistry& registry);
FeatureScopes featureScopes(ServiceRegistry& registry);

}  // namespace pos
