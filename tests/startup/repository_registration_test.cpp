/*
 * Registers the repositories and checks what the registry hands out for each interface. A binding
 * is found by its interface together with an optional name, which lets the enter-money forms stand
 * beside plain ones. Objects are made at their first lookup, so registration can run before the
 * database access and the store server's client exist. The tests compare dynamic types, addresses
 * and the errors of lookups made too early.
 */
#include "startup/repository_registration.h"

#include <memory>
#include <typeinfo>

#include <gtest/gtest.h>

#include "infrastructure/http/http_client.h"
#include "infrastructure/http/store_server_client.h"
#include "infrastructure/impl_repositories/api_pos_repository_impl.h"
#include "infrastructure/impl_repositories/flyer_repository_impl.h"
#include "infrastructure/impl_repositories/local_coupon_order_link_repository_impl.h"
#include "infrastructure/impl_repositories/local_coupon_repository_impl.h"
#include "infrastructure/impl_repositories/local_customer_repository_impl.h"
#include "infrastructure/impl_repositories/local_pos_repository_impl.h"
#include "infrastructure/impl_repositories/local_reserved_coupon_link_repository_impl.h"
#include "infrastructure/impl_repositories/local_resource_repository_impl.h"
#include "infrastructure/impl_repositories/local_search_customer_repository_impl.h"
#include "infrastructure/impl_repositories/local_strategy_product_repository_impl.h"
#include "infrastructure/impl_repositories/postgres_transaction_runner.h"
#include "infrastructure/impl_repositories/rank_repository_impl.h"
#include "infrastructure/impl_repositories/remote_coupon_repository_impl.h"
#include "platform/service_registry.h"

namespace pos {
namespace {

using Kind = RepositoryRegistration;

// The dynamic type of what the registry hands out (typeid of the call itself
// would be evaluated for its side effects, which clang warns of).
const std::type_info& typeOf(const auto& object) { return typeid(object); }

TEST(RepositoryRegistration, BindsEveryInterfaceToItsImplementation) {
    ServiceRegistry registry;
    // The coupon API repository takes this client when it is made, so the client must be
    // registered under its instance name before the lookups below. No database access is
    // registered, as making the repositories does not need one.
    registry.registerInstance(std::make_shared<HttpClient>(HttpClientOptions{}), StoreServerClient::kInstanceName);
    Kind::initialize(registry);

    EXPECT_EQ(typeOf(registry.get<LocalPosRepository>()), typeid(LocalPosRepositoryImpl));
    EXPECT_EQ(typeOf(registry.get<ApiPosRepository>()), typeid(ApiPosRepositoryImpl));
    EXPECT_EQ(typeOf(registry.get<RemoteCouponRepository>()), typeid(RemoteCouponRepositoryImpl));
    EXPECT_EQ(typeOf(registry.get<LocalCouponRepository>()), typeid(LocalCouponRepositoryImpl));
    EXPECT_EQ(typeOf(registry.get<LocalCouponOrderLinkRepository>()), typeid(LocalCouponOrderLinkRepositoryImpl));
    EXPECT_EQ(typeOf(registry.get<RankRepository>()), typeid(RankRepositoryImpl));
    EXPECT_EQ(typeOf(registry.get<LocalStrategyProductRepository>()), typeid(LocalStrategyProductRepositoryImpl));
    EXPECT_EQ(typeOf(registry.get<FlyerRepository>()), typeid(FlyerRepositoryImpl));
    // The search repository is registered only under this name; a lookup without the name finds
    // nothing.
    EXPECT_EQ(typeOf(registry.get<LocalSearchCustomerRepository>(Kind::kEnterMoney)),
              typeid(LocalEnterMoneySearchCustomerRepositoryImpl));
    EXPECT_EQ(typeOf(registry.get<LocalCustomerRepository>(Kind::kEnterMoney)),
              typeid(LocalEnterMoneyCustomerRepositoryImpl));
    EXPECT_EQ(typeOf(registry.get<LocalResourceRepository>()), typeid(LocalResourceRepositoryImpl));
    EXPECT_EQ(typeOf(registry.get<LocalReservedCouponLinkRepository>()), typeid(LocalReservedCouponLinkRepositoryImpl));
    EXPECT_EQ(typeOf(registry.get<TransactionRunner>()), typeid(PostgresTransactionRunner));
}

TEST(RepositoryRegistration, EnterMoneyFormsStandBesideThePlainOnes) {
    ServiceRegistry registry;
    Kind::initialize(registry);
    // The checkout's plain customer repository comes from the start-up's own registrations.
    registry.registerLazySingleton<LocalCustomerRepository>(
        [](ServiceRegistry& r) { return std::make_shared<LocalCustomerRepositoryImpl>(r); });

    // The two lookups differ only in the name, and each must reach its own registration with its
    // own object.
    LocalCustomerRepository& enterMoney = registry.get<LocalCustomerRepository>(Kind::kEnterMoney);
    LocalCustomerRepository& plain = registry.get<LocalCustomerRepository>();
    EXPECT_NE(&enterMoney, &plain);
    // Through a reference to a polymorphic class typeid gives the type of the actual object, so
    // this shows two implementations and not just two instances.
    EXPECT_NE(typeid(enterMoney), typeid(plain));
    // Repeated lookups return the same object for each name, so the enter-money form and the plain
    // one never change places whichever was asked for last.
    EXPECT_EQ(&registry.get<LocalCustomerRepository>(Kind::kEnterMoney), &enterMoney);
    EXPECT_EQ(&registry.get<LocalCustomerRepository>(), &plain);
    // A lookup without a name does not fall back to a named registration; it throws, so a
    // forgotten name is noticed at once.
    EXPECT_THROW(registry.get<LocalSearchCustomerRepository>(), ServiceNotRegisteredError)
        << "only the enter-money search is registered here";
}

// Walks through the order in which things may be missing: registering needs nothing, making a
// local repository needs nothing, using it needs the database access, and making the coupon API
// repository needs the client.
TEST(RepositoryRegistration, MakesNothingUntilTheFirstLookup) {
    ServiceRegistry registry;
    // Neither the connection nor the store server's client exists yet: registering must not need them.
    ASSERT_NO_THROW(Kind::initialize(registry));

    // A lookup makes the repository; only its first use needs the connection.
    LocalCouponRepository& coupons = registry.get<LocalCouponRepository>();
    // The error comes from the query's search for the database access, not from the lookup of the
    // repository above.
    EXPECT_THROW(coupons.getByCode("12345678901234567"), ServiceNotRegisteredError);

    // The coupon API repository takes the client at its first lookup.
    EXPECT_THROW(registry.get<RemoteCouponRepository>(), ServiceNotRegisteredError);
    // Adding the client is enough to repair the lookup that just failed; the repositories need not
    // be registered again.
    registry.registerInstance(std::make_shared<HttpClient>(HttpClientOptions{}), StoreServerClient::kInstanceName);
    EXPECT_NO_THROW(registry.get<RemoteCouponRepository>());
    // A second run meets the bindings of the first and throws instead of silently replacing
    // repositories that callers may already hold by reference.
    EXPECT_THROW(Kind::initialize(registry), ServiceAlreadyRegisteredError) << "called once per process";
}

}  // namespace
}  // namespace pos
