/*
 * Gathers the app-wide holders and the services from the registry into one AppScope, and makes
 * from it the objects through which a screen runs work in the background. Three workers keep
 * database steps, device detection and server calls apart, and a Qt dispatcher bound to the
 * caller's object brings the results back. The scope holds shared pointers, so a copy refers to
 * the same services as the scope it came from. The methods that make calls or a login holder read
 * the fields filled by fromRegistry, so they belong after it.
 */
#include "presentation/pages/app/app_scope.h"

#include "application/auth/held_cart_discarder.h"
#include "platform/service_registry.h"
#include "presentation/pages/print_invoice/invoice_receipt_printer.h"
#include "presentation/pages/print_invoice/print_invoice_management.h"
#include "startup/program.h"
#include "utils/qt_dispatcher.h"

namespace pos {

// Each call makes a dispatcher of its own for `context`, so the end of one screen does not affect
// the results another screen waits for.
BackgroundCalls AppScope::callsFor(QObject* context) const {
    return BackgroundCalls(worker, std::make_shared<QtDispatcher>(context));
}

// Uses the worker that fromRegistry looks up under Program::kPrintWorker, so a long detection
// leaves `worker` free for database steps.
BackgroundCalls AppScope::deviceCallsFor(QObject* context) const {
    return BackgroundCalls(deviceWorker, std::make_shared<QtDispatcher>(context));
}

// Uses the worker looked up under Program::kNetworkWorker, so waiting for the server does not hold
// up database steps either.
BackgroundCalls AppScope::networkCallsFor(QObject* context) const {
    return BackgroundCalls(networkWorker, std::make_shared<QtDispatcher>(context));
}

// The shared `navigation` is passed on, not a new one: that is what lets a login in this holder
// move the window. The caller owns the holder. Its results come back through `context`, so that
// object should live as long as the form that uses the holder.
std::unique_ptr<AuthCubit> AppScope::newAuthCubit(QObject* context) const {
    return std::make_unique<AuthCubit>(navigation, authServices, callsFor(context));
}

// The services looked up here must be registered before this is called. A new field of AppScope
// needs a line here too, since a pointer that is not assigned stays null.
AppScope AppScope::fromRegistry(ServiceRegistry& registry) {
    AppScope scope;
    // In this order: the login holder makes the navigation holder it moves.
    scope.auth = registry.getShared<AuthCubit>();
    scope.navigation = registry.getShared<AuthNavigationCubit>();
    scope.connection = registry.getShared<StateHolder<ConnectionState>>();
    // The values in the braces are matched by position, so they must follow the order Services
    // expects. Swapping two pointers to unrelated types does not compile, which guards this list
    // and the similar ones below.
    scope.authServices = AuthCubit::Services{registry.getShared<AuthService>(),
                                             registry.getShared<UserService>(),
                                             registry.getShared<PosService>(),
                                             registry.getShared<LocalService>(),
                                             registry.getShared<AuthService::LoginTokens>(),
                                             registry.getShared<HeldCartDiscarder>()};
    scope.appBarServices = AppBarOpeningProcessCubit::Services{
        registry.getShared<PosService>(), registry.getShared<StoreService>(), registry.getShared<UserService>()};
    scope.withdrawalServices =
        MoneyWithdrawalCubit::Services{registry.getShared<PosService>(), registry.getShared<WithdrawalService>(),
                                       registry.getShared<UserService>(), registry.getShared<ActivityLogsService>()};
    scope.closingServices = ClosingProcessCubit::Services{
        registry.getShared<ActivityLogsService>(), registry.getShared<PosService>(), registry.getShared<UserService>()};
    // From here on some fields hold a service itself, shared by the screens that use it, where the
    // groups above hold the parts from which a screen makes its own cubit.
    scope.enterMoneyCustomers = registry.getShared<EnterMoneyCustomerService>();
    scope.checkOutHistory = registry.getShared<CheckOutHistoryService>();
    scope.orderDetails = registry.getShared<OrderDetailService>();
    scope.printing = registry.getShared<PrintInvoiceManagement>();
    scope.closedStoreProcess = registry.getShared<ClosedStoreProcessService>();
    scope.demo = DemoRepositories{registry.getShared<MockPosInfoRepository>(),
                                  registry.getShared<MockChangedPriceSetByMemberRepository>(),
                                  registry.getShared<MockContractPriceSetByMemberRepository>(),
                                  registry.getShared<MockEventRepository>(),
                                  registry.getShared<MockUnpaidBillRepository>(),
                                  registry.getShared<ReportRepository>(),
                                  registry.getShared<EmployeeRepository>()};
    // Looked up by type alone. The device and network workers are registered under the same type
    // with a name, so leaving out the name in their lookups would put their work on this worker.
    scope.worker = registry.getShared<StoreWorker>();
    scope.peripherals = registry.getShared<PeripheralService>();
    scope.deviceWorker = registry.getShared<StoreWorker>(Program::kPrintWorker);
    scope.checkOutServices = CheckOutCubit::Services{registry.getShared<CheckOutService>(),
                                                     registry.getShared<UserService>(),
                                                     registry.getShared<ScanBarcodeService>(),
                                                     registry.getShared<PosService>(),
                                                     registry.getShared<LocalReservedRepository>(),
                                                     registry.getShared<ApplyCouponService>(),
                                                     registry.getShared<CartItemsService>(),
                                                     registry.getShared<StrategyProductService>(),
                                                     registry.getShared<AuthService>(),
                                                     registry.getShared<Clock>(),
                                                     registry.getShared<ReservedService>()};
    scope.negotiation.prices = ListPriceCubit::Services{registry.getShared<RankService>(),
                                                        registry.getShared<StoreService>(),
                                                        registry.getShared<StrategyProductService>(),
                                                        registry.getShared<UserService>(),
                                                        registry.getShared<PosService>(),
                                                        registry.getShared<Clock>()};
    scope.negotiation.products = registry.getShared<FindNegotiableProductService>();
    scope.negotiation.contractPrices = registry.getShared<ContractUnitPriceService>();
    scope.processCheckOutServices = ProcessCheckOutCubit::Services{registry.getShared<CouponProcessCheckOutService>()};
    scope.products = registry.getShared<ProductService>();
    scope.members = registry.getShared<CustomerService>();
    scope.productDetailServices = ProductDetailCubit::Services{
        registry.getShared<LocalProductRepository>(), registry.getShared<CategoryRepository>(),
        registry.getShared<LocalProductsProductLinksRepository>()};
    // This group is filled member by member, so its order is free, but it is complete only once
    // `receipts` is set further down.
    scope.cashServices.paymentMethods = registry.getShared<LocalPaymentMethodRepository>();
    scope.cashServices.coupons = registry.getShared<CouponProcessCheckOutService>();
    scope.cashServices.connection = registry.getShared<ConnectionCheck>();
    scope.cashServices.checkOut = registry.getShared<CheckOutService>();
    scope.cashServices.stores = registry.getShared<StoreService>();
    scope.networkWorker = registry.getShared<StoreWorker>(Program::kNetworkWorker);
    scope.revenueStats = registry.getShared<RevenueStatService>();
    scope.flyers = registry.getShared<GetFlyerService>();
    // The receipt printer is not looked up but made here around the registered
    // PrintInvoiceManagement. Each call of fromRegistry therefore makes another one, which lives
    // as long as a copy of the services holding it.
    scope.cashServices.receipts = std::make_shared<InvoiceReceiptPrinter>(registry.getShared<PrintInvoiceManagement>());
    scope.setup = registry.getShared<RegisterSetupService>();
    scope.stores = registry.getShared<FindStoreService>();
    return scope;
}

}  // namespace pos
