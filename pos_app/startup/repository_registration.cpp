/*
 * Enters a set of repositories and the TransactionRunner into the registry, binding interfaces to
 * their implementations without building them. Plain pairs go through bindLazily, while three
 * repositories have factories of their own. StartupRegistrations::repositories calls this in the
 * middle of its own list, and the service factories look the results up later by interface.
 */
#include "startup/repository_registration.h"

#include <memory>

#include "infrastructure/data_sources/api_coupon_data_source.h"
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
#include "infrastructure/tablequery/connection_source.h"
#include "startup/lazy_binding.h"

namespace pos {
void RepositoryRegistration::initialize(ServiceRegistry& registry) {
    bindLazily<LocalPosRepository, LocalPosRepositoryImpl>(registry);
    registry.registerLazySingleton<ApiPosRepository>(
        [](ServiceRegistry&) { return std::make_shared<ApiPosRepositoryImpl>(); });
    // The HTTP client is asked for by the store server's instance name, not as the unnamed
    // HttpClient that ApiVaultRepository takes. The lookup sits inside the factory, so the client
    // may still be registered after this call.
    registry.registerLazySingleton<RemoteCouponRepository>([](ServiceRegistry& r) {
        return std::make_shared<RemoteCouponRepositoryImpl>(
            ApiCouponDataSource(r.getShared<HttpClient>(StoreServerClient::kInstanceName)));
    });
    bindLazily<LocalCouponRepository, LocalCouponRepositoryImpl>(registry);
    bindLazily<LocalCouponOrderLinkRepository, LocalCouponOrderLinkRepositoryImpl>(registry);
    bindLazily<RankRepository, RankRepositoryImpl>(registry);
    bindLazily<LocalStrategyProductRepository, LocalStrategyProductRepositoryImpl>(registry);
    bindLazily<FlyerRepository, FlyerRepositoryImpl>(registry);
    // The name keeps this binding apart from the unnamed LocalSearchCustomerRepository of
    // StartupRegistrations::repositories. EnterMoneyCustomerService looks it up through
    // ServiceRegistration::kEnterMoney, a second constant with the same text, so the two must stay
    // equal.
    bindLazily<LocalSearchCustomerRepository, LocalEnterMoneySearchCustomerRepositoryImpl>(registry, kEnterMoney);
    // A lookup without the name gets LocalCustomerRepositoryImpl instead, which is what check-out,
    // rollback and held carts take.
    bindLazily<LocalCustomerRepository, LocalEnterMoneyCustomerRepositoryImpl>(registry, kEnterMoney);
    registry.registerLazySingleton<LocalResourceRepository>(
        [](ServiceRegistry&) { return std::make_shared<LocalResourceRepositoryImpl>(); });
    bindLazily<LocalReservedCouponLinkRepository, LocalReservedCouponLinkRepositoryImpl>(registry);
    // The service factories that need transactions, such as those of check-out, rollback and
    // withdrawals, look up this one binding.
    bindLazily<TransactionRunner, PostgresTransactionRunner>(registry);
}

}  // namespace pos
