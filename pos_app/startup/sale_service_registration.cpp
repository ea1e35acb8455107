/*
 * Registers factories that collect repositories and services from the registry and build the
 * sale-end services from them. The lookups run inside the factories, so the order of the
 * registrations here does not matter, but whatever a factory asks for must be registered before
 * its service is first looked up. That first lookup then builds the chain of dependencies behind
 * the service.
 */
#include "startup/sale_service_registration.h"

#include <memory>

#include "application/printing/order_receipt_data_source.h"
#include "application/register/pos_service.h"
#include "application/register/store_service.h"
#include "application/sale/check_out_history_service.h"
#include "application/sale/check_out_service.h"
#include "application/sale/coupon_process_check_out_service.h"
#include "application/sale/order_detail_service.h"
#include "application/sale/reserved_service.h"
#include "application/sale/revenue_stat_service.h"
#include "application/sale/rollback_order_service.h"

namespace pos {

void SaleServiceRegistration::initialize(ServiceRegistry& registry) {
    using R = ServiceRegistry;
    // The Repositories struct is filled by position, so the lookups must keep the order of its
    // fields. RegisterRows comes from ServiceRegistration and is the same instance that PosService
    // works with. UnsettledWrites is the registration that ReservedService and the sign-in
    // services look up too.
    registry.registerLazySingleton<CheckOutService>([](R& r) {
        return std::make_shared<CheckOutService>(
            CheckOutService::Repositories{
                r.getShared<LocalStoreInfoRepository>(), r.getShared<LocalCustomerRepository>(),
                r.getShared<LocalPosRepository>(), r.getShared<LocalOrderRepository>(),
                r.getShared<LocalOrderProductLinkRepository>(), r.getShared<LocalCouponOrderLinkRepository>(),
                r.getShared<LocalCouponRepository>(), r.getShared<LocalStrategyProductRepository>(),
                r.getShared<RemoteOrderRepository>(), r.getShared<TransactionRunner>(),
                r.getShared<LocalActivityLogOrderLinksRepository>()},
            r.getShared<DeviceInfo>(), r.getShared<Clock>(), r.getShared<RegisterRows>(),
            r.getShared<UnsettledWrites>());
    });
    // ConnectionCheck leads to the ConnectionService that StartupRegistrations::services
    // registers, so the coupon steps and the connection display ask the same object.
    registry.registerLazySingleton<CouponProcessCheckOutService>([](R& r) {
        return std::make_shared<CouponProcessCheckOutService>(r.getShared<RemoteCouponRepository>(),
                                                              r.getShared<LocalCouponRepository>(),
                                                              r.getShared<ConnectionCheck>());
    });
    // Takes the same repositories and TransactionRunner bindings as check-out, so both work
    // through the same instances.
    registry.registerLazySingleton<RollbackOrderService>([](R& r) {
        return std::make_shared<RollbackOrderService>(RollbackOrderService::Repositories{
            r.getShared<LocalOrderProductLinkRepository>(), r.getShared<LocalOrderRepository>(),
            r.getShared<LocalCouponOrderLinkRepository>(), r.getShared<LocalCustomerRepository>(),
            r.getShared<LocalCouponRepository>(), r.getShared<TransactionRunner>()});
    });
    // Takes no TransactionRunner, unlike check-out and rollback. The receipt's data source below
    // is built on this same instance.
    registry.registerLazySingleton<OrderDetailService>([](R& r) {
        return std::make_shared<OrderDetailService>(OrderDetailService::Repositories{
            r.getShared<LocalUserRepository>(), r.getShared<LocalPosRepository>(),
            r.getShared<LocalOrderProductLinkRepository>(), r.getShared<LocalPaymentMethodRepository>(),
            r.getShared<LocalOrderRepository>(), r.getShared<LocalCouponOrderLinkRepository>(),
            r.getShared<LocalCouponRepository>()});
    });
    // The Clock is the one ServiceRegistration left in place, so a clock that the caller
    // registered first applies here as well.
    registry.registerLazySingleton<CheckOutHistoryService>([](R& r) {
        return std::make_shared<CheckOutHistoryService>(r.getShared<LocalOrderRepository>(), r.getShared<Clock>());
    });
    registry.registerLazySingleton<RevenueStatService>(
        [](R& r) { return std::make_shared<RevenueStatService>(r.getShared<LocalRevenueStatRepository>()); });
    // Goes through PosService rather than the register repository, so the first lookup also builds
    // PosService with its RegisterRows and DeviceInfo.
    registry.registerLazySingleton<ReservedService>([](R& r) {
        return std::make_shared<ReservedService>(
            ReservedService::Repositories{
                r.getShared<LocalReservedRepository>(), r.getShared<LocalReservedProductLinkRepository>(),
                r.getShared<LocalReservedCouponLinkRepository>(), r.getShared<LocalUserRepository>(),
                r.getShared<LocalCustomerRepository>(), r.getShared<TransactionRunner>()},
            r.getShared<PosService>(), r.getShared<Clock>(), r.getShared<UnsettledWrites>());
    });
    // Registered under the interface, so users ask for ReceiptDataSource and not for the concrete
    // class. Its first lookup builds OrderDetailService and StoreService, and PosService behind
    // the latter.
    registry.registerLazySingleton<ReceiptDataSource>([](R& r) {
        return std::make_shared<OrderReceiptDataSource>(r.getShared<OrderDetailService>(), r.getShared<StoreService>());
    });
}

}  // namespace pos
