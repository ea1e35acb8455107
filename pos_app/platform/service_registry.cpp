/*
 * Maps a type and a name to one shared instance, either handed in ready or made by its factory on
 * first lookup. addEntry and addInstance fill entries_, and resolve returns the stored instance or
 * runs the factory and stores its result. creationOrder_ is what lets reset tear down backwards.
 * The mutex is recursive because a factory runs under the lock and may look up its own
 * dependencies here.
 */
#include "platform/service_registry.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

namespace pos {

std::string ServiceRegistry::typeName(std::type_index type) {
#if __has_include(<cxxabi.h>)
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    if (status == 0 && readable) {
        std::string name(readable);
        std::free(readable);
        return name;
    }
    std::free(readable);
#endif
    return type.name();
}

std::string ServiceRegistry::describe(const Key& key) {
    std::string text = typeName(key.type);
    if (!key.name.empty()) text += " named \"" + key.name + "\"";
    return text;
}

void ServiceRegistry::addEntry(Key key, std::function<std::shared_ptr<void>(ServiceRegistry&)> make) {
    std::lock_guard lock(mutex_);
    if (entries_.count(key) > 0) {
        if (keepRegistered_) return;
        throw ServiceAlreadyRegisteredError("service already registered: " + describe(key));
    }
    entries_.emplace(std::move(key), Entry{std::move(make), nullptr});
}

void ServiceRegistry::addInstance(Key key, std::shared_ptr<void> instance) {
    std::lock_guard lock(mutex_);
    if (!instance) throw ServiceRegistryError("no instance given for " + describe(key));
    if (entries_.count(key) > 0) {
        if (keepRegistered_) return;
        throw ServiceAlreadyRegisteredError("service already registered: " + describe(key));
    }
    // An instance handed in exists already, so it takes its place in the order now, not at its
    // first lookup. The key is copied here before the next line moves it.
    creationOrder_.push_back(key);
    entries_.emplace(std::move(key), Entry{nullptr, std::move(instance)});
}

std::shared_ptr<void> ServiceRegistry::resolve(const Key& key) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        throw ServiceNotRegisteredError("service not registered: " + describe(key));
    }
    if (it->second.instance) return it->second.instance;

    auto seen = [&key](const Key& k) { return !(k < key) && !(key < k); };
    // creating_ holds the keys whose factories are running, outermost first. If A's factory asks
    // for B and B's asks for A, the message ends in "A -> B -> A".
    if (std::any_of(creating_.begin(), creating_.end(), seen)) {
        std::string chain;
        for (const auto& k : creating_) chain += describe(k) + " -> ";
        throw ServiceCycleError("cyclic service registration: " + chain + describe(key));
    }

    creating_.push_back(key);
    std::shared_ptr<void> instance;
    try {
        instance = it->second.make(*this);
    } catch (...) {
        // Taken off on failure too, or the next lookup would be reported as a cycle instead of
        // trying the factory again.
        creating_.pop_back();
        throw;
    }
    creating_.pop_back();
    if (!instance) {
        throw ServiceRegistryError("service factory returned nothing: " + describe(key));
    }
    // Look the entry up again: the factory may have registered further services.
    entries_.find(key)->second.instance = instance;
    // Recorded only after the factory returns, so a service first created during it comes earlier:
    // if A's factory creates B, the order is B, A and reset releases A first.
    creationOrder_.push_back(key);
    return instance;
}

void ServiceRegistry::reset() {
    std::lock_guard lock(mutex_);
    // Release the registry's own references newest first, so a service is
    // destroyed before the services it was built from.
    for (auto k = creationOrder_.rbegin(); k != creationOrder_.rend(); ++k) {
        auto it = entries_.find(*k);
        if (it != entries_.end()) it->second.instance.reset();
    }
    creationOrder_.clear();
    entries_.clear();
}

}  // namespace pos
