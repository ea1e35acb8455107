#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "infrastructure/tablequery/connection_source.h"
#include "platform/service_registry.h"

namespace pos {

// Registers Impl for Interface, made at its first use: over the registered
// connection, looked up at each use, when its data sources read the
// database, else with nothing.
template <typename Interface, typename Impl>
void bindLazily(ServiceRegistry& registry, const std::string& name = {}) {
    registry.registerLazySingleton<Interface>(
        [](ServiceRegistry& r) {
            if constexpr (std::is_constructible_v<Impl, ConnectionSource>) {
                return std::make_shared<Impl>(ConnectionSource(r));
            } else {
                return std::make_shared<Impl>();
            }
        },
        name);
}

}  // namespace pos
