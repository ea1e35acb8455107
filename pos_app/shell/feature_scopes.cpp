#include "shell/feature_scopes.h"

#include <memory>
#include <string>

#include "application/auth/held_cart_discarder.h"
#include "domain/core/connection.h"
#include "presentation/pages/print_invoice/invoice_receipt_printer.h"
#include "presentation/pages/print_invoice/print_invoice_management.h"
#include "startup/program.h"

namespace pos {
namespace {

// The registered instance, or none when nothing is registered under it.
template <typename T>
std::shared_ptr<T> registered(ServiceRegistry& registry, const std::string& name = {}) {
    return registry.isRegistered<T>(name) ? registry.getShared<T>(name) : nullptr;
}

AppBarOpeningProcessCubit::Services appBarServicesOf(ServiceRegistry& registry) {
    return {registered<PosService>(registry), registered<StoreService>(registry), registered<UserService>(registry)};
}

std::shared_ptr<SerialWorker> deviceWorkerOf(ServiceRegistry& registry) { return registered<PrintWorker>(registry); }

KeptWriteLookUps keptWriteLookUpsOf(ServiceRegistry& registry) {
    return KeptWriteLookUps{registered<ActivityLogsService>(registry), registered<WithdrawalService>(registry),
                            registered<StrategyProductService>(registry), registered<RegisterSetupService>(registry)};
}

}  // namespace

SessionScope sessionScope(ServiceRegistry& registry) {
    SessionScope scope;
    // In this order: the login holder makes the navigation holder it moves.
    scope.auth = registered<AuthCubit>(registry);
    scope.navigation = registered<AuthNavigationCubit>(registry);
    scope.connection = registered<StateHolder<ConnectionState>>(registry);
    scope.authServices = AuthCubit::Services{registered<AuthService>(registry),
                                             registered<UserService>(registry),
                                             registered<PosService>(registry),
                                             registered<LocalService>(registry),
                                             registered<AuthService::LoginTokens>(registry),
                                             registered<HeldCartDiscarder>(registry),
                                             registered<UnsettledWrites>(registry),
                                             keptWriteLookUpsOf(registry)};
    scope.appBarServices = appBarServicesOf(registry);
    scope.worker = registered<StoreWorker>(registry);
    return scope;
}

LookUpScope lookUpScope(ServiceRegistry& registry) {
    LookUpScope scope;
    scope.worker = registered<StoreWorker>(registry);
    scope.products = registered<ProductService>(registry);
    scope.members = registered<CustomerService>(registry);
    scope.checkOutHistory = registered<CheckOutHistoryService>(registry);
    scope.orderDetails = registered<OrderDetailService>(registry);
    scope.printing = registered<PrintInvoiceManagement>(registry);
    return scope;
}

CheckOutScope checkOutScope(ServiceRegistry& registry) {
    CheckOutScope scope;
    scope.worker = registered<StoreWorker>(registry);
    scope.networkWorker = registered<NetworkWorker>(registry);
    scope.checkOutServices = CheckOutCubit::Services{registered<CheckOutService>(registry),
                                                     registered<UserService>(registry),
                                                     registered<ScanBarcodeService>(registry),
                                                     registered<PosService>(registry),
                                                     registered<LocalReservedRepository>(registry),
                                                     registered<ApplyCouponService>(registry),
                                                     registered<CartItemsService>(registry),
                                                     registered<StrategyProductService>(registry),
                                                     registered<AuthService>(registry),
                                                     registered<Clock>(registry),
                                                     registered<ReservedService>(registry),
                                                     registered<UnsettledWrites>(registry),
                                                     registered<ProductService>(registry)};
    scope.processCheckOutServices = ProcessCheckOutCubit::Services{registered<CouponProcessCheckOutService>(registry)};
    scope.cashServices.paymentMethods = registered<LocalPaymentMethodRepository>(registry);
    scope.cashServices.coupons = registered<CouponProcessCheckOutService>(registry);
    scope.cashServices.connection = registered<ConnectionCheck>(registry);
    scope.cashServices.checkOut = registered<CheckOutService>(registry);
    scope.cashServices.stores = registered<StoreService>(registry);
    if (const auto printing = registered<PrintInvoiceManagement>(registry)) {
        scope.cashServices.receipts = std::make_shared<InvoiceReceiptPrinter>(printing);
    }
    scope.productDetailServices = ProductDetailCubit::Services{
        registered<LocalProductRepository>(registry), registered<CategoryRepository>(registry),
        registered<LocalProductsProductLinksRepository>(registry)};
    scope.negotiation.prices = ListPriceCubit::Services{registered<RankService>(registry),
                                                        registered<StoreService>(registry),
                                                        registered<StrategyProductService>(registry),
                                                        registered<UserService>(registry),
                                                        registered<PosService>(registry),
                                                        registered<Clock>(registry),
                                                        registered<UnsettledWrites>(registry)};
    scope.negotiation.products = registered<FindNegotiableProductService>(registry);
    scope.negotiation.contractPrices = registered<ContractUnitPriceService>(registry);
    scope.revenueStats = registered<RevenueStatService>(registry);
    scope.flyers = registered<GetFlyerService>(registry);
    scope.lookUps = lookUpScope(registry);
    return scope;
}

StoreDayScope storeDayScope(ServiceRegistry& registry) {
    StoreDayScope scope;
    scope.auth = registered<AuthCubit>(registry);
    scope.navigation = registered<AuthNavigationCubit>(registry);
    scope.worker = registered<StoreWorker>(registry);
    scope.appBarServices = appBarServicesOf(registry);
    scope.withdrawalServices = MoneyWithdrawalCubit::Services{
        registered<PosService>(registry), registered<WithdrawalService>(registry), registered<UserService>(registry),
        registered<ActivityLogsService>(registry), registered<UnsettledWrites>(registry)};
    scope.closingServices = ClosingProcessCubit::Services{
        registered<ActivityLogsService>(registry), registered<PosService>(registry), registered<UserService>(registry),
        registered<UnsettledWrites>(registry), keptWriteLookUpsOf(registry)};
    scope.peripherals = registered<PeripheralService>(registry);
    scope.deviceWorker = deviceWorkerOf(registry);
    scope.enterMoneyCustomers = registered<EnterMoneyCustomerService>(registry);
    scope.checkOutHistory = registered<CheckOutHistoryService>(registry);
    scope.closedStoreProcess = registered<ClosedStoreProcessService>(registry);
    scope.demo = StoreDayScope::DemoRepositories{registered<MockPosInfoRepository>(registry),
                                                 registered<MockChangedPriceSetByMemberRepository>(registry),
                                                 registered<MockContractPriceSetByMemberRepository>(registry),
                                                 registered<MockEventRepository>(registry),
                                                 registered<MockUnpaidBillRepository>(registry),
                                                 registered<ReportRepository>(registry),
                                                 registered<EmployeeRepository>(registry)};
    return scope;
}

SettingsScope settingsScope(ServiceRegistry& registry) {
    SettingsScope scope;
    scope.navigation = registered<AuthNavigationCubit>(registry);
    scope.worker = registered<StoreWorker>(registry);
    scope.appBarServices = appBarServicesOf(registry);
    scope.setup = registered<RegisterSetupService>(registry);
    scope.unsettled = registered<UnsettledWrites>(registry);
    scope.stores = registered<FindStoreService>(registry);
    scope.peripherals = registered<PeripheralService>(registry);
    scope.deviceWorker = deviceWorkerOf(registry);
    return scope;
}

FeatureScopes featureScopes(ServiceRegistry& registry) {
    FeatureScopes scopes;
    scopes.session = sessionScope(registry);
    scopes.checkOut = checkOutScope(registry);
    scopes.storeDay = storeDayScope(registry);
    scopes.settings = settingsScope(registry);
    return scopes;
}

}  // namespace pos
