#pragma once

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <typeinfo>
#include <utility>

#include "platform/service_registry.h"

namespace pos::test {

// What a test does to a registry and the program never does.
class RegistryAccess {
public:
    // Runs `registrations` so that a registration under a type and name that
    // is registered already keeps the one there: instances registered first
    // (a test's fakes) stand in for those `registrations` would make.
    static void registerKeeping(ServiceRegistry& registry, const std::function<void(ServiceRegistry&)>& registrations) {
        std::lock_guard lock(registry.mutex_);
        const bool before = std::exchange(registry.keepRegistered_, true);
        try {
            registrations(registry);
        } catch (...) {
            registry.keepRegistered_ = before;
            throw;
        }
        registry.keepRegistered_ = before;
    }

    // Forgets the registration under `T` and `name`, with its instance if one
    // was made; a later lookup throws ServiceNotRegisteredError.
    template <typename T>
    static void forget(ServiceRegistry& registry, const std::string& name = {}) {
        const ServiceRegistry::Key key{typeid(T), name};
        const auto same = [&key](const ServiceRegistry::Key& k) { return !(k < key) && !(key < k); };
        std::lock_guard lock(registry.mutex_);
        registry.entries_.erase(key);
        auto& order = registry.creationOrder_;
        order.erase(std::remove_if(order.begin(), order.end(), same), order.end());
    }
};

}  // namespace pos::test
