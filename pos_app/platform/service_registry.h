#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace pos {

namespace test {
class RegistryAccess;
}

class ServiceRegistryError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class ServiceNotRegisteredError : public ServiceRegistryError {
public:
    using ServiceRegistryError::ServiceRegistryError;
};

class ServiceAlreadyRegisteredError : public ServiceRegistryError {
public:
    using ServiceRegistryError::ServiceRegistryError;
};

class ServiceCycleError : public ServiceRegistryError {
public:
    using ServiceRegistryError::ServiceRegistryError;
};

// Single instances looked up by interface type and an optional instance name.
// An instance is created on its first lookup and kept until the registry is
// reset or destroyed, which tears instances down in reverse creation order.
class ServiceRegistry {
public:
    template <typename T>
    using Factory = std::function<std::shared_ptr<T>(ServiceRegistry&)>;

    ServiceRegistry() = default;
    ~ServiceRegistry() { reset(); }
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;

    template <typename T>
    void registerLazySingleton(Factory<T> factory, const std::string& name = {}) {
        addEntry(Key{typeid(T), name}, [factory = std::move(factory)](ServiceRegistry& registry) {
            return std::static_pointer_cast<void>(factory(registry));
        });
    }

    // An instance that already exists (a connection opened at start-up).
    template <typename T>
    void registerInstance(std::shared_ptr<T> instance, const std::string& name = {}) {
        addInstance(Key{typeid(T), name}, std::static_pointer_cast<void>(std::move(instance)));
    }

    template <typename T>
    T& get(const std::string& name = {}) {
        return *getShared<T>(name);
    }

    template <typename T>
    std::shared_ptr<T> getShared(const std::string& name = {}) {
        return std::static_pointer_cast<T>(resolve(Key{typeid(T), name}));
    }

    template <typename T>
    bool isRegistered(const std::string& name = {}) const {
        std::lock_guard lock(mutex_);
        return entries_.count(Key{typeid(T), name}) > 0;
    }

    // Whether the instance exists: registered ready-made, or looked up once.
    template <typename T>
    bool isCreated(const std::string& name = {}) const {
        std::lock_guard lock(mutex_);
        const auto it = entries_.find(Key{typeid(T), name});
        return it != entries_.end() && it->second.instance != nullptr;
    }

    // Drops every instance, newest first, and forgets every registration.
    void reset();

    // The name of a type as a reader knows it ("pos::Clock").
    static std::string typeName(std::type_index type);

private:
    // Tests stand their fakes in for what the program registers, and take a
    // registration away.
    friend class test::RegistryAccess;

    struct Key {
        std::type_index type;
        std::string name;
        bool operator<(const Key& other) const { return type != other.type ? type < other.type : name < other.name; }
    };
    struct Entry {
        std::function<std::shared_ptr<void>(ServiceRegistry&)> make;
        std::shared_ptr<void> instance;
    };

    void addEntry(Key key, std::function<std::shared_ptr<void>(ServiceRegistry&)> make);
    void addInstance(Key key, std::shared_ptr<void> instance);
    std::shared_ptr<void> resolve(const Key& key);
    static std::string describe(const Key& key);

    mutable std::recursive_mutex mutex_;
    std::map<Key, Entry> entries_;
    std::vector<Key> creationOrder_;
    std::vector<Key> creating_;
    // While set, a registration under a key already registered keeps the one there.
    bool keepRegistered_ = false;
};

}  // namespace pos
