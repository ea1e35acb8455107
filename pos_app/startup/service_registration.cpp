/*
 * Makes sure a Clock and a DeviceInfo exist, then registers lazy factories for the services that
 * the register's screens and the sale services build on. PosService is the hub: the store, staff
 * and activity log services take it, and it shares RegisterRows with check-out. Only the platform
 * part does work at once; the repositories are looked up when a service is first needed.
 */
#include "startup/service_registration.h"

#include <memory>

#include "application/auth/user_service.h"
#include "application/catalog/contract_unit_price_service.h"
#include "application/catalog/customer_service.h"
#include "application/catalog/enter_money_customer_service.h"
#include "application/catalog/find_negotiable_product_service.h"
#include "application/catalog/get_flyer_service.h"
#include "application/catalog/product_service.h"
#include "application/catalog/rank_service.h"
#include "application/catalog/strategy_product_service.h"
#include "application/register/activity_logs_service.h"
#include "application/register/find_store_service.h"
#include "application/register/pos_service.h"
#include "application/register/store_service.h"
#include "application/sale/scan_barcode_service.h"
#include "platform/clock.h"
#include "platform/machine_device_info.h"

namespace pos {

void ServiceRegistration::initialize(ServiceRegistry& registry) {
    using R = ServiceRegistry;
    // A Clock registered beforehand wins, so a caller that wants its own must register it before
    // this call. The instance is made here and not on first lookup.
    if (!registry.isRegistered<Clock>()) registry.registerInstance<Clock>(std::make_shared<SystemClock>());
    // With a DeviceInfo already registered, fromEnvironment is not called at all, and the device
    // id file need not exist.
    if (!registry.isRegistered<DeviceInfo>()) {
        registry.registerInstance<DeviceInfo>(
            std::make_shared<MachineDeviceInfo>(MachineDeviceInfo::fromEnvironment()));
    }

    // Kept as a registration of its own so that PosService and CheckOutService share one instance
    // instead of each making its own.
    registry.registerLazySingleton<RegisterRows>([](R& r) {
        return std::make_shared<RegisterRows>(r.getShared<LocalPosRepository>(), r.getShared<DeviceInfo>());
    });
    // Other services depend on this one, so it must not look up StoreService, UserService or
    // ActivityLogsService in turn: each of their factories asks for PosService, and the lookups
    // would run in a circle.
    registry.registerLazySingleton<PosService>([](R& r) {
        return std::make_shared<PosService>(r.getShared<LocalPosRepository>(), r.getShared<DeviceInfo>(),
                                            r.getShared<TransactionRunner>(), r.getShared<RegisterRows>());
    });
    registry.registerLazySingleton<StoreService>([](R& r) {
        return std::make_shared<StoreService>(r.getShared<LocalStoreInfoRepository>(), r.getShared<PosService>());
    });
    registry.registerLazySingleton<FindStoreService>([](R& r) {
        return std::make_shared<FindStoreService>(r.getShared<LocalStoreInfoRepository>(),
                                                  r.getShared<LocalFilesRepository>());
    });
    registry.registerLazySingleton<UserService>([](R& r) {
        return std::make_shared<UserService>(r.getShared<LocalUserRepository>(), r.getShared<PosService>());
    });
    // The Repositories struct is filled by position and also carries the TransactionRunner, so a
    // new field must be added at the same place in both.
    registry.registerLazySingleton<ActivityLogsService>([](R& r) {
        return std::make_shared<ActivityLogsService>(
            r.getShared<PosService>(),
            ActivityLogsService::Repositories{
                r.getShared<LocalActivityLogsRepository>(), r.getShared<LocalActivityLogUserLinksRepository>(),
                r.getShared<LocalActivityLogOrderLinksRepository>(), r.getShared<TransactionRunner>(),
                r.getShared<LocalWithdrawalRepository>()},
            r.getShared<Clock>());
    });
    // The customer repository is asked for without a name, so scans use the ordinary one and not
    // the enter_money variant.
    registry.registerLazySingleton<ScanBarcodeService>([](R& r) {
        return std::make_shared<ScanBarcodeService>(r.getShared<LocalCustomerRepository>(),
                                                    r.getShared<LocalUserRepository>(),
                                                    r.getShared<LocalProductRepository>());
    });
    registry.registerLazySingleton<ProductService>([](R& r) {
        return std::make_shared<ProductService>(r.getShared<LocalProductRepository>(),
                                                r.getShared<LocalFilesRepository>());
    });
    registry.registerLazySingleton<FindNegotiableProductService>([](R& r) {
        return std::make_shared<FindNegotiableProductService>(r.getShared<LocalProductRepository>(),
                                                              r.getShared<LocalFilesRepository>());
    });
    // The unnamed CustomerService searches through the unnamed repository; the enter_money pair
    // below stands beside it and does not replace it.
    registry.registerLazySingleton<CustomerService>(
        [](R& r) { return std::make_shared<CustomerService>(r.getShared<LocalSearchCustomerRepository>()); });
    // One instance under both names: the unpaid-orders page asks for its own
    // type to read the counts.
    registry.registerLazySingleton<EnterMoneyCustomerService>([](R& r) {
        return std::make_shared<EnterMoneyCustomerService>(r.getShared<LocalSearchCustomerRepository>(kEnterMoney));
    });
    // The factory hands on the pointer of the service above and makes nothing new. A lookup of
    // CustomerService with the name therefore gives the EnterMoneyCustomerService, and one without
    // the name gives the ordinary service.
    registry.registerLazySingleton<CustomerService>([](R& r) { return r.getShared<EnterMoneyCustomerService>(); },
                                                    kEnterMoney);
    registry.registerLazySingleton<RankService>(
        [](R& r) { return std::make_shared<RankService>(r.getShared<RankRepository>()); });
    // Shares LocalStrategyProductRepository with StrategyProductService below, but takes no
    // TransactionRunner.
    registry.registerLazySingleton<ContractUnitPriceService>(
        [](R& r) { return std::make_shared<ContractUnitPriceService>(r.getShared<LocalStrategyProductRepository>()); });
    // AuthCubit also reaches this service through keptWriteLookUps, so its constructor arguments
    // must be available by sign-in.
    registry.registerLazySingleton<StrategyProductService>([](R& r) {
        return std::make_shared<StrategyProductService>(r.getShared<LocalStrategyProductRepository>(),
                                                        r.getShared<TransactionRunner>());
    });
    // The flyers are read against the shared Clock, so a clock registered by the caller governs
    // them too.
    registry.registerLazySingleton<GetFlyerService>(
        [](R& r) { return std::make_shared<GetFlyerService>(r.getShared<FlyerRepository>(), r.getShared<Clock>()); });
}

}  // namespace pos
