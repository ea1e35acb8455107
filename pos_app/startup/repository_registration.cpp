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

namespace pos {
namespace {

// A factory that makes Impl over the connection its data sources look up in
// the registry at each use.
template <typename Interface, typename Impl>
void bind(ServiceRegistry& registry, const std::string& name = {}) {
    registry.registerLazySingleton<Interface>(
        [](ServiceRegistry& r) { return std::make_shared<Impl>(ConnectionSource(r)); }, name);
}

}  // namespace

void RepositoryRegistration::initialize(ServiceRegistry& registry) {
    bind<LocalPosRepository, LocalPosRepositoryImpl>(registry);
    registry.registerLazySingleton<ApiPosRepository>(
        [](ServiceRegistry&) { return std::make_shared<ApiPosRepositoryImpl>(); });
    registry.registerLazySingleton<RemoteCouponRepository>([](ServiceRegistry& r) {
        return std::make_shared<RemoteCouponRepositoryImpl>(
            ApiCouponDataSource(r.getShared<HttpClient>(StoreServerClient::kInstanceName)));
    });
    bind<LocalCouponRepository, LocalCouponRepositoryImpl>(registry);
    bind<LocalCouponOrderLinkRepository, LocalCouponOrderLinkRepositoryImpl>(registry);
    bind<RankRepository, RankRepositoryImpl>(registry);
    bind<LocalStrategyProductRepository, LocalStrategyProductRepositoryImpl>(registry);
    bind<FlyerRepository, FlyerRepositoryImpl>(registry);
    bind<LocalSearchCustomerRepository, LocalEnterMoneySearchCustomerRepositoryImpl>(registry, kEnterMoney);
    bind<LocalCustomerRepository, LocalEnterMoneyCustomerRepositoryImpl>(registry, kEnterMoney);
    registry.registerLazySingleton<LocalResourceRepository>(
        [](ServiceRegistry&) { return std::make_shared<LocalResourceRepositoryImpl>(); });
    bind<LocalReservedCouponLinkRepository, LocalReservedCouponLinkRepositoryImpl>(registry);
    bind<TransactionRunner, PostgresTransactionRunner>(registry);
}

}  // namespace pos
