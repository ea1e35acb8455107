/*
 * Wires the program together in three steps: repositories, platform devices and services, the last
 * including the app-wide state holders. Nearly all entries are factories that look up their parts
 * when first asked, so entries may refer to others registered further down or by another step. The
 * exception is ServiceRegistration, which reads the device id while services() runs. The parts
 * meet in AuthCubit, whose factory calls authServices and keptWriteLookUps and so pulls in a large
 * share of the graph. What its chain needs must be registered before that first lookup.
 */
#include "startup/startup_registrations.h"

#include <memory>
#include <type_traits>

#include "application/auth/auth_cubit.h"
#include "application/auth/auth_navigation_cubit.h"
#include "application/auth/auth_service.h"
#include "application/auth/repository_held_cart_discarder.h"
#include "application/background_calls.h"
#include "application/connectivity/connection_cubit.h"
#include "application/connectivity/connection_service.h"
#include "application/printing/peripheral_service.h"
#include "application/register/register_setup_service.h"
#include "application/register/windows_handler_service.h"
#include "application/sale/sales_register_service.h"
#include "application/store_operation/closed_store_process_service.h"
#include "application/store_operation/withdrawal_service.h"
#include "application/unsettled_writes.h"
#include "domain/repositories/mock_comment_repository.h"
#include "domain/repositories/mock_history_repository.h"
#include "domain/repositories/product_detail_repository.h"
#include "domain/repositories/registered_sale_product_repository.h"
#include "infrastructure/auth/oauth2_manager.h"
#include "infrastructure/data_sources/api_config_data_source.h"
#include "infrastructure/http/coupon_picture_client.h"
#include "infrastructure/impl_repositories/api_auth_repository_impl.h"
#include "infrastructure/impl_repositories/api_contract_repository_impl.h"
#include "infrastructure/impl_repositories/api_vault_repository_impl.h"
#include "infrastructure/impl_repositories/cart_repository_impl.h"
#include "infrastructure/impl_repositories/category_repository_impl.h"
#include "infrastructure/impl_repositories/close_process_repository_impl.h"
#include "infrastructure/impl_repositories/customer_repository_impl.h"
#include "infrastructure/impl_repositories/employee_repository_impl.h"
#include "infrastructure/impl_repositories/local_activity_log_order_links_repository_impl.h"
#include "infrastructure/impl_repositories/local_activity_log_user_links_repository_impl.h"
#include "infrastructure/impl_repositories/local_activity_logs_repository_impl.h"
#include "infrastructure/impl_repositories/local_auth_repository_impl.h"
#include "infrastructure/impl_repositories/local_contract_repository_impl.h"
#include "infrastructure/impl_repositories/local_customer_point_history_customer_link_repository_impl.h"
#include "infrastructure/impl_repositories/local_customer_point_history_repository_impl.h"
#include "infrastructure/impl_repositories/local_customer_repository_impl.h"
#include "infrastructure/impl_repositories/local_files_repository_impl.h"
#include "infrastructure/impl_repositories/local_order_product_link_repository_impl.h"
#include "infrastructure/impl_repositories/local_order_repository_impl.h"
#include "infrastructure/impl_repositories/local_payment_method_repository_impl.h"
#include "infrastructure/impl_repositories/local_peripheral_repository_impl.h"
#include "infrastructure/impl_repositories/local_product_repository_impl.h"
#include "infrastructure/impl_repositories/local_products_product_links_repository_impl.h"
#include "infrastructure/impl_repositories/local_reserved_product_link_repository_impl.h"
#include "infrastructure/impl_repositories/local_reserved_repository_impl.h"
#include "infrastructure/impl_repositories/local_revenue_stat_repository_impl.h"
#include "infrastructure/impl_repositories/local_search_customer_repository_impl.h"
#include "infrastructure/impl_repositories/local_store_info_repository_impl.h"
#include "infrastructure/impl_repositories/local_user_repository_impl.h"
#include "infrastructure/impl_repositories/local_withdrawal_repository_impl.h"
#include "infrastructure/impl_repositories/mock_auth_repository_impl.h"
#include "infrastructure/impl_repositories/mock_changed_price_set_by_member_repository_impl.h"
#include "infrastructure/impl_repositories/mock_check_out_history_impl.h"
#include "infrastructure/impl_repositories/mock_comment_repository_impl.h"
#include "infrastructure/impl_repositories/mock_contract_price_set_by_member_repository_impl.h"
#include "infrastructure/impl_repositories/mock_contract_repository_impl.h"
#include "infrastructure/impl_repositories/mock_event_repository_impl.h"
#include "infrastructure/impl_repositories/mock_history_repository_impl.h"
#include "infrastructure/impl_repositories/mock_pos_info_repository_impl.h"
#include "infrastructure/impl_repositories/mock_pos_repository_impl.h"
#include "infrastructure/impl_repositories/mock_product_detail_repository_impl.h"
#include "infrastructure/impl_repositories/mock_unpaid_bill_repository_impl.h"
#include "infrastructure/impl_repositories/mock_user_repository_impl.h"
#include "infrastructure/impl_repositories/notification_repository_impl.h"
#include "infrastructure/impl_repositories/printer_repository_impl.h"
#include "infrastructure/impl_repositories/product_refund_repository_impl.h"
#include "infrastructure/impl_repositories/receipt_repository_impl.h"
#include "infrastructure/impl_repositories/register_sale_product_repository_impl.h"
#include "infrastructure/impl_repositories/remote_order_repository_impl.h"
#include "infrastructure/impl_repositories/report_repository_impl.h"
#include "infrastructure/impl_repositories/roles_repository_impl.h"
#include "infrastructure/impl_repositories/supplier_repository_impl.h"
#include "infrastructure/tablequery/connection_source.h"
#include "platform/connectivity_monitor.h"
#include "platform/cups_print_server.h"
#include "platform/dispatcher.h"
#include "platform/hidapi_usb_hid_enumerator.h"
#include "platform/sleeper.h"
#include "platform/store_worker.h"
#include "startup/cart_service_registration.h"
#include "startup/lazy_binding.h"
#include "startup/repository_registration.h"
#include "startup/sale_service_registration.h"
#include "startup/service_registration.h"

namespace pos {
namespace {

using R = ServiceRegistry;

// Registers a default only where the caller has not put its own T in place. T is named by the
// caller of the template while the factory type is deduced. The check asks for the unnamed
// registration and happens once, at this call, so a replacement has to be registered beforehand.
template <typename T, typename Make>
void keepOrRegister(R& registry, Make make) {
    if (!registry.isRegistered<T>()) registry.registerLazySingleton<T>(make);
}

}  // namespace

// Binds the repositories to their interfaces. Two interfaces, LocalCustomerRepository and
// LocalSearchCustomerRepository, are bound here without a name and in RepositoryRegistration under
// enter_money, so dropping the name there would make the two bindings collide.
void StartupRegistrations::repositories(R& registry) {
    // Takes the unnamed HttpClient, while the remote coupon repository takes the store server's
    // named one. The client is looked up when the vault repository is first needed, so it may be
    // registered after this call.
    registry.registerLazySingleton<ApiVaultRepository>(
        [](R& r) { return std::make_shared<ApiVaultRepositoryImpl>(ApiConfigDataSource(r.getShared<HttpClient>())); });
    // The api, local and mock sign-in repositories have separate interfaces, so all three are
    // bound side by side. Which one is used depends on the interface a service asks for;
    // AuthService asks for the local one.
    bindLazily<ApiAuthRepository, ApiAuthRepositoryImpl>(registry);
    bindLazily<LocalAuthRepository, LocalAuthRepositoryImpl>(registry);
    bindLazily<MockAuthRepository, MockAuthRepositoryImpl>(registry);
    bindLazily<LocalUserRepository, LocalUserRepositoryImpl>(registry);
    bindLazily<LocalProductsProductLinksRepository, LocalProductsProductLinksRepositoryImpl>(registry);
    bindLazily<ReportRepository, ReportRepositoryImpl>(registry);
    bindLazily<SupplierRepository, SupplierRepositoryImpl>(registry);
    bindLazily<EmployeeRepository, EmployeeRepositoryImpl>(registry);
    bindLazily<ReceiptRepository, ReceiptRepositoryImpl>(registry);
    // This interface is served by an HTTP client class and not by a repository, but it is bound
    // the same way.
    bindLazily<CouponPictureSource, CouponPictureClient>(registry);
    // The interface speaks of returns and the implementation of refunds; they are one pair, so
    // search for both names when changing either.
    bindLazily<ProductReturnRepository, ProductRefundRepositoryImpl>(registry);
    bindLazily<MockPosRepository, MockPosRepositoryImpl>(registry);
    bindLazily<MockContractRepository, MockContractRepositoryImpl>(registry);
    bindLazily<ApiContractRepository, ApiContractRepositoryImpl>(registry);
    bindLazily<LocalContractRepository, LocalContractRepositoryImpl>(registry);

    // Adds the register, coupon, rank, flyer and negotiated price repositories and the
    // TransactionRunner. Because those bindings are lazy, services that need them do not depend on
    // this call's place in the list.
    RepositoryRegistration::initialize(registry);

    bindLazily<NotificationRepository, NotificationRepositoryImpl>(registry);
    bindLazily<RegisteredSaleProductRepository, RegisterSaleProductRepositoryImpl>(registry);
    bindLazily<MockCommentRepository, MockCommentRepositoryImpl>(registry);
    // The interface's name does not show it, but a lookup of ProductDetailRepository is answered
    // by a mock class.
    bindLazily<ProductDetailRepository, MockProductDetailRepositoryImpl>(registry);
    bindLazily<MockHistoryRepository, MockHistoryRepositoryImpl>(registry);
    // ClosedStoreProcessService is built on this binding, so removing it would break that service
    // at its first lookup.
    bindLazily<MockPosInfoRepository, MockPosInfoRepositoryImpl>(registry);
    bindLazily<MockContractPriceSetByMemberRepository, MockContractPriceSetByMemberRepositoryImpl>(registry);
    bindLazily<MockChangedPriceSetByMemberRepository, MockChangedPriceSetByMemberRepositoryImpl>(registry);
    bindLazily<MockUnpaidBillRepository, MockUnpaidBillRepositoryImpl>(registry);
    bindLazily<MockEventRepository, MockEventRepositoryImpl>(registry);
    bindLazily<MockUserRepository, MockUserRepositoryImpl>(registry);
    bindLazily<CloseProcessRepository, CloseProcessRepositoryImpl>(registry);
    bindLazily<CartRepository, CartRepositoryImpl>(registry);
    // This interface is answered by a mock class as well. CheckOutHistoryService does not go
    // through it; that service takes LocalOrderRepository, bound next.
    bindLazily<CheckOutHistoryRepository, MockCheckOutHistoryImpl>(registry);
    // Check-out, rollback, order details and the sale history all look up this one binding.
    bindLazily<LocalOrderRepository, LocalOrderRepositoryImpl>(registry);
    bindLazily<LocalOrderProductLinkRepository, LocalOrderProductLinkRepositoryImpl>(registry);
    bindLazily<RemoteOrderRepository, RemoteOrderRepositoryImpl>(registry);
    bindLazily<LocalProductRepository, LocalProductRepositoryImpl>(registry);
    bindLazily<LocalRevenueStatRepository, LocalRevenueStatRepositoryImpl>(registry);
    bindLazily<LocalPaymentMethodRepository, LocalPaymentMethodRepositoryImpl>(registry);
    bindLazily<LocalPeripheralRepository, LocalPeripheralRepositoryImpl>(registry);
    // Reads through the stores data source registered once the tables exist.
    registry.registerLazySingleton<LocalStoreInfoRepository>(
        [](R& r) { return std::make_shared<LocalStoreInfoRepositoryImpl>(InstanceSource<LocalStoreDataSource>(r)); });
    // Needed by FindStoreService, ProductService and FindNegotiableProductService, which each take
    // it beside their main repository.
    bindLazily<LocalFilesRepository, LocalFilesRepositoryImpl>(registry);
    bindLazily<LocalActivityLogsRepository, LocalActivityLogsRepositoryImpl>(registry);
    // ReservedService and the HeldCartDiscarder both take this binding, so held carts are kept and
    // discarded through the same instance.
    bindLazily<LocalReservedRepository, LocalReservedRepositoryImpl>(registry);
    bindLazily<LocalReservedProductLinkRepository, LocalReservedProductLinkRepositoryImpl>(registry);
    bindLazily<CustomerRepository, CustomerRepositoryImpl>(registry);
    // This is the unnamed variant that the ordinary CustomerService searches with; the enter_money
    // variant is bound in RepositoryRegistration.
    bindLazily<LocalSearchCustomerRepository, LocalSearchCustomerRepositoryImpl>(registry);
    bindLazily<CategoryRepository, CategoryRepositoryImpl>(registry);
    bindLazily<PrinterRepository, PrinterRepositoryImpl>(registry);
    // The unnamed binding serves check-out, rollback, held carts and barcode scans. The
    // enter_money one has the same interface, so a lookup that leaves out the name compiles and
    // quietly gets this one.
    bindLazily<LocalCustomerRepository, LocalCustomerRepositoryImpl>(registry);
    bindLazily<RolesRepository, RolesRepositoryImpl>(registry);
    bindLazily<LocalCustomerPointHistoryCustomerLinkRepository, LocalCustomerPointHistoryCustomerLinkRepositoryImpl>(
        registry);
    bindLazily<LocalCustomerPointHistoryRepository, LocalCustomerPointHistoryRepositoryImpl>(registry);
    // Check-out and ActivityLogsService both take this binding, so a change to it touches sales as
    // well as the activity log.
    bindLazily<LocalActivityLogOrderLinksRepository, LocalActivityLogOrderLinksRepositoryImpl>(registry);
    bindLazily<LocalActivityLogUserLinksRepository, LocalActivityLogUserLinksRepositoryImpl>(registry);
    // Shared by WithdrawalService and ActivityLogsService.
    bindLazily<LocalWithdrawalRepository, LocalWithdrawalRepositoryImpl>(registry);
}

// Supplies the defaults for printing, USB devices and waiting, the three parts that
// PeripheralService takes besides its repository. A caller that wants substitutes registers them
// before this call; each one is decided separately, so replacing the print server alone leaves the
// other two defaults in place.
void StartupRegistrations::platform(R& registry) {
    keepOrRegister<PrintServer>(registry, [](R&) { return std::make_shared<CupsPrintServer>(); });
    keepOrRegister<UsbHidEnumerator>(registry, [](R&) { return std::make_shared<HidapiUsbHidEnumerator>(); });
    keepOrRegister<Sleeper>(registry, [](R&) { return std::make_shared<ThreadSleeper>(); });
}

// One line per service, in the order the register lists them; the services
// of a sale's end (check-out, coupon check and issue, rollback, sale history,
// revenue statistics, held carts and the receipt's ReceiptDataSource) come
// together.
void StartupRegistrations::services(R& registry) {
    registry.registerLazySingleton<WindowsHandlerService>([](R&) { return std::make_shared<WindowsHandlerService>(); });
    // The ConnectivityMonitor has to be registered before this service is first looked up, not
    // before this line.
    registry.registerLazySingleton<ConnectionService>(
        [](R& r) { return std::make_shared<ConnectionService>(r.getShared<ConnectivityMonitor>()); });
    // Hands on the ConnectionService under the narrower type instead of making a second one, so
    // the coupon check-out sees the same connection state as ConnectionCubit.
    registry.registerLazySingleton<ConnectionCheck>([](R& r) { return r.getShared<ConnectionService>(); });
    // PosService, UserService, ActivityLogsService and StoreService are registered only further
    // down, by ServiceRegistration. That works because the factory runs at the first lookup;
    // looking AuthService up before services() has finished would break it. The Services struct is
    // filled by position, so the lookups follow the order of its fields.
    registry.registerLazySingleton<AuthService>([](R& r) {
        return std::make_shared<AuthService>(AuthService::Services{
            r.getShared<LocalAuthRepository>(), r.getShared<LocalService>(), r.getShared<PosService>(),
            r.getShared<UserService>(), r.getShared<ActivityLogsService>(), r.getShared<StoreService>(),
            r.getShared<Oauth2Manager<AuthenticationDto>>()});
    });
    registry.registerLazySingleton<SalesRegisterService>([](R&) { return std::make_shared<SalesRegisterService>(); });
    // Built on the mock register information repository, the interface this service asks for by
    // type.
    registry.registerLazySingleton<ClosedStoreProcessService>(
        [](R& r) { return std::make_shared<ClosedStoreProcessService>(r.getShared<MockPosInfoRepository>()); });
    // The print server, the USB enumerator and the sleeper come from platform() or from the
    // caller. They are fetched at the first lookup, so platform() may run before or after
    // services(), as long as it has run by then.
    registry.registerLazySingleton<PeripheralService>([](R& r) {
        return std::make_shared<PeripheralService>(r.getShared<LocalPeripheralRepository>(), r.getShared<PrintServer>(),
                                                   r.getShared<UsbHidEnumerator>(), r.getShared<Sleeper>());
    });
    // Unlike the lazy entries around it, this call reads the device id at once unless a DeviceInfo
    // is already registered. It can therefore end services() with DeviceIdError and leave the
    // entries below unregistered.
    ServiceRegistration::initialize(registry);
    // Brings PosService and PeripheralService together with the TransactionRunner, so its first
    // lookup also needs the print server, the USB enumerator and the sleeper.
    registry.registerLazySingleton<RegisterSetupService>([](R& r) {
        return std::make_shared<RegisterSetupService>(r.getShared<PosService>(), r.getShared<PeripheralService>(),
                                                      r.getShared<TransactionRunner>());
    });
    CartServiceRegistration::initialize(registry);
    // Comes after ServiceRegistration, which supplies the PosService, StoreService, Clock,
    // DeviceInfo and RegisterRows that the sale services take.
    SaleServiceRegistration::initialize(registry);
    // Takes its Clock from ServiceRegistration, so withdrawals and the activity log go by the same
    // time source.
    registry.registerLazySingleton<WithdrawalService>([](R& r) {
        return std::make_shared<WithdrawalService>(r.getShared<LocalWithdrawalRepository>(),
                                                   r.getShared<TransactionRunner>(), r.getShared<Clock>());
    });
    // Registered under the interface, so sign-in depends on HeldCartDiscarder alone and not on the
    // repository behind it.
    registry.registerLazySingleton<HeldCartDiscarder>(
        [](R& r) { return std::make_shared<RepositoryHeldCartDiscarder>(r.getShared<LocalReservedRepository>()); });

    // The app-wide state holders: their database steps go to the store
    // worker, their states come back through the UI loop's dispatcher.
    registry.registerLazySingleton<AuthNavigationCubit>([](R& r) {
        // The StoreWorker and the Dispatcher must both be registered before the first lookup.
        // AuthCubit makes a BackgroundCalls of its own over the same two registrations, so the
        // database steps of both go to the same worker.
        return std::make_shared<AuthNavigationCubit>(
            r.getShared<PosService>(), r.getShared<LocalService>(),
            BackgroundCalls(r.getShared<StoreWorker>(), r.getShared<Dispatcher>()));
    });
    // Takes the AuthNavigationCubit from the registry and does not make one, so whoever else looks
    // it up follows the same navigation state that AuthCubit works with.
    registry.registerLazySingleton<AuthCubit>([](R& r) {
        return std::make_shared<AuthCubit>(r.getShared<AuthNavigationCubit>(), authServices(r),
                                           BackgroundCalls(r.getShared<StoreWorker>(), r.getShared<Dispatcher>()));
    });
    // Holds the same ConnectionService that answers ConnectionCheck. The StateHolder entry below
    // hands on this very cubit, so both lookups lead to one state.
    registry.registerLazySingleton<ConnectionCubit>(
        [](R& r) { return std::make_shared<ConnectionCubit>(r.getShared<ConnectionService>()); });
    // The screens follow the connection through the state it holds, never the data layer's class.
    registry.registerLazySingleton<StateHolder<ConnectionState>>([](R& r) { return r.getShared<ConnectionCubit>(); });
}

// Looks everything up at once, unlike the registrations above, so it may be called only when all
// of these services and their own dependencies are registered. The AuthCubit factory calls it at
// the cubit's first lookup. The struct is filled by position: a new field in AuthCubit::Services
// needs its lookup at the same place here.
AuthCubit::Services StartupRegistrations::authServices(R& registry) {
    return AuthCubit::Services{registry.getShared<AuthService>(),
                               registry.getShared<UserService>(),
                               registry.getShared<PosService>(),
                               registry.getShared<LocalService>(),
                               registry.getShared<AuthService::LoginTokens>(),
                               registry.getShared<HeldCartDiscarder>(),
                               registry.getShared<UnsettledWrites>(),
                               keptWriteLookUps(registry)};
}

// Collects the four services that sign-in receives for looking up kept writes. All four are built
// on this call if they are not yet there, and RegisterSetupService brings PeripheralService with
// it. So the first lookup of AuthCubit also needs the print server, the USB enumerator and the
// sleeper, although sign-in itself does not name them.
KeptWriteLookUps StartupRegistrations::keptWriteLookUps(R& registry) {
    return KeptWriteLookUps{registry.getShared<ActivityLogsService>(), registry.getShared<WithdrawalService>(),
                            registry.getShared<StrategyProductService>(), registry.getShared<RegisterSetupService>()};
}

}  // namespace pos
