/*
 * Checks a registry that makes services on first lookup and finds them by their type together with
 * an optional name. Factories receive the registry and may look up other services, so a single
 * lookup can create a whole chain, fail on a missing piece or run into a cycle. A shared log of
 * creations and destructions shows when each instance is made and torn down. Some tests reach
 * special operations through a test-only access class.
 */
#include "platform/service_registry.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/registry_access.h"

namespace pos {
namespace {

// Tests declare it before the registry, so it is still there when the registry destroys its
// services.
struct Log {
    std::vector<std::string> events;
};

// Writes its own creation and destruction to the log, so the order of events can be compared as
// plain text.
struct Named {
    Named(Log& into, std::string called) : log(into), name(std::move(called)) {
        log.events.push_back("create " + name);
    }
    ~Named() { log.events.push_back("destroy " + name); }
    // A reference, not a copy: every service of a test writes to the same list.
    Log& log;
    std::string name;
};

struct Database : Named {
    using Named::Named;
};
struct Repository : Named {
    Repository(Log& into, std::shared_ptr<Database> database) : Named(into, "repository"), db(std::move(database)) {}
    // Shared ownership keeps the database alive at least as long as the repository.
    std::shared_ptr<Database> db;
};
struct Service : Named {
    using Named::Named;
};

struct A {};
struct B {};

TEST(ServiceRegistry, CreatesLazilyOnceAndPerInstanceName) {
    Log log;
    ServiceRegistry registry;
    int made = 0;
    registry.registerLazySingleton<Service>([&](ServiceRegistry&) {
        ++made;
        return std::make_shared<Service>(log, "plain");
    });
    // The same type under a name is a separate entry, so this is no duplicate of the registration
    // above.
    registry.registerLazySingleton<Service>([&](ServiceRegistry&) { return std::make_shared<Service>(log, "named"); },
                                            "enter_money");
    EXPECT_EQ(made, 0) << "registration must not create";
    EXPECT_FALSE(registry.isCreated<Service>());

    Service& first = registry.get<Service>();
    EXPECT_TRUE(registry.isCreated<Service>());
    EXPECT_FALSE(registry.isCreated<Service>("enter_money")) << "each name is made at its own first lookup";
    // Asking about an unknown type gives false, whereas get throws for it.
    EXPECT_FALSE(registry.isCreated<A>()) << "not registered";
    Service& second = registry.get<Service>();
    // The same address and a count of 1 show that the second lookup ran no factory.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(registry.get<Service>("enter_money").name, "named");
    EXPECT_NE(&registry.get<Service>("enter_money"), &first);
}

TEST(ServiceRegistry, NamesMissingAndDuplicateRegistrations) {
    ServiceRegistry registry;
    EXPECT_THROW(registry.get<A>(), ServiceNotRegisteredError);
    registry.registerLazySingleton<A>([](ServiceRegistry&) { return std::make_shared<A>(); });
    // A registration without a name does not stand in for a named one.
    EXPECT_THROW(registry.get<A>("other"), ServiceNotRegisteredError);
    EXPECT_THROW(registry.registerLazySingleton<A>([](ServiceRegistry&) { return std::make_shared<A>(); }),
                 ServiceAlreadyRegisteredError);
    // Ready instances and factories share the same entries, so one cannot be registered over the
    // other, but a new name is free.
    EXPECT_THROW(registry.registerInstance<A>(std::make_shared<A>()), ServiceAlreadyRegisteredError);
    EXPECT_NO_THROW(registry.registerInstance<A>(std::make_shared<A>(), "other"));
}

TEST(ServiceRegistry, AMissingPieceIsNamedAsItsReaderKnowsIt) {
    ServiceRegistry registry;
    registry.registerLazySingleton<A>([](ServiceRegistry& r) {
        // The lookup fails inside the factory of A, and the error passes out through the outer
        // get. It must name the database that is missing, not the service that was asked for.
        r.get<Database>("store");
        return std::make_shared<A>();
    });
    try {
        registry.get<A>();
        FAIL() << "made without its database";
    } catch (const ServiceNotRegisteredError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "service not registered: pos::(anonymous namespace)::Database named \"store\"");
    }
}

TEST(ServiceRegistry, RegistrationsAroundThoseMadeFirstKeepThem) {
    Log log;
    ServiceRegistry registry;
    auto own = std::make_shared<Service>(log, "own");
    registry.registerInstance(own);
    // While this function runs, registering something that is already there is ignored and does
    // not throw. The "theirs" factory is dropped in favour of own, and the database, being new,
    // goes in.
    test::RegistryAccess::registerKeeping(registry, [&log](ServiceRegistry& r) {
        r.registerLazySingleton<Service>([&log](ServiceRegistry&) { return std::make_shared<Service>(log, "theirs"); });
        r.registerInstance(std::make_shared<Database>(log, "database"));
    });
    EXPECT_EQ(registry.getShared<Service>(), own);
    EXPECT_EQ(registry.get<Database>().name, "database") << "what was not there is registered";
    // After the call a duplicate throws again, so the leniency does not hide later mistakes.
    EXPECT_THROW(registry.registerInstance(std::make_shared<Database>(log, "again")), ServiceAlreadyRegisteredError)
        << "only while they run";
}

TEST(ServiceRegistry, AForgottenRegistrationIsMissingAndItsInstanceGone) {
    Log log;
    ServiceRegistry registry;
    registry.registerLazySingleton<Service>([&log](ServiceRegistry&) { return std::make_shared<Service>(log, "s"); });
    registry.registerLazySingleton<Service>([&log](ServiceRegistry&) { return std::make_shared<Service>(log, "n"); },
                                            "named");
    registry.get<Service>();
    // Forgetting removes only the entry without a name and destroys its instance at once. The log
    // so ends with "destroy s" before the registry is reset.
    test::RegistryAccess::forget<Service>(registry);
    EXPECT_EQ(log.events, (std::vector<std::string>{"create s", "destroy s"}));
    EXPECT_THROW(registry.get<Service>(), ServiceNotRegisteredError);
    EXPECT_EQ(registry.get<Service>("named").name, "n") << "another name stays";
    registry.reset();
    // The last event belongs to "n"; a second teardown of the forgotten "s" after it would show up
    // here.
    EXPECT_EQ(log.events.back(), "destroy n") << "torn down once";
}

TEST(ServiceRegistry, DetectsCyclesAndStaysUsable) {
    ServiceRegistry registry;
    registry.registerLazySingleton<A>([](ServiceRegistry& r) {
        r.get<B>();
        return std::make_shared<A>();
    });
    registry.registerLazySingleton<B>([](ServiceRegistry& r) {
        r.get<A>();
        return std::make_shared<B>();
    });
    try {
        // This lookup starts the factory of A, which asks for B, whose factory asks for A again
        // while A is still being made. The error leaves through both factories, and both entries
        // must lose their "being made" state on the way.
        registry.get<A>();
        FAIL() << "a cycle must be reported";
    } catch (const ServiceCycleError& e) {
        EXPECT_NE(std::string(e.what()).find("cyclic"), std::string::npos);
    }
    // The failed attempt leaves nothing half-made behind.
    EXPECT_THROW(registry.get<B>(), ServiceCycleError);
}

TEST(ServiceRegistry, AFailingFactoryCanBeRetried) {
    ServiceRegistry registry;
    int attempts = 0;
    registry.registerLazySingleton<A>([&](ServiceRegistry&) {
        // The factory's own exception reaches the caller unchanged and nothing is stored, so the
        // next lookup calls the factory again and succeeds on attempt 2.
        if (++attempts == 1) throw std::runtime_error("database not ready");
        return std::make_shared<A>();
    });
    EXPECT_THROW(registry.get<A>(), std::runtime_error);
    EXPECT_NO_THROW(registry.get<A>());
    EXPECT_EQ(attempts, 2);
}

TEST(ServiceRegistry, TearsDownInReverseCreationOrder) {
    Log log;
    {
        ServiceRegistry registry;
        registry.registerInstance<Database>(std::make_shared<Database>(log, "database"));
        registry.registerLazySingleton<Repository>(
            [&](ServiceRegistry& r) { return std::make_shared<Repository>(log, r.getShared<Database>()); });
        registry.registerLazySingleton<Service>([&](ServiceRegistry& r) {
            // The repository is made during this lookup, before the service itself exists.
            // Creation therefore runs database, repository, service, although only the service is
            // asked for.
            r.get<Repository>();
            return std::make_shared<Service>(log, "service");
        });
        registry.registerLazySingleton<A>([](ServiceRegistry&) { return std::make_shared<A>(); });  // never used
        // This one lookup sets off the whole chain. The end of the scope then destroys the
        // registry, and with it the services in reverse order, so that none outlives something it
        // was built on.
        registry.get<Service>();
    }
    const std::vector<std::string> expected{"create database", "create repository",  "create service",
                                            "destroy service", "destroy repository", "destroy database"};
    EXPECT_EQ(log.events, expected);
}

}  // namespace
}  // namespace pos
