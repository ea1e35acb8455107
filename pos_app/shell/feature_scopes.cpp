/*
 * Gathers the services each group of pages needs into a scope, by looking them up in the registry.
 * The four single-scope functions run their builder inside builtOrFailed, which turns a registry
 * error into a log line and a StartupFailure. The builders share `required` and a few helpers, and
 * the look-up scope is filled as part of the checkout scope. featureScopes runs the four in turn
 * and gives back either the full set or an exception.
 */
#include "shell/feature_scopes.h"

#include <memory>
#include <string>

#include "domain/core/connection.h"
#include "generated/s.h"
#include "platform/clock.h"
#include "platform/debug_log.h"
#include "presentation/pages/print_invoice/invoice_receipt_printer.h"
#include "presentation/pages/print_invoice/print_invoice_management.h"
#include "startup/program.h"
#include "startup/startup_failure.h"
#include "startup/startup_registrations.h"

namespace pos {
namespace {

// Every piece a page or holder is given is required: a registration start-up
// forgot ends start-up here rather than leaving a page without its service.
template <typename T>
std::shared_ptr<T> required(ServiceRegistry& registry, const std::string& name = {}) {
    // A failed lookup leaves here as the registry's own error. Only builtOrFailed turns that into
    // a StartupFailure, so call this from inside a build that it runs.
    return registry.getShared<T>(name);
}

// A scope built, or start-up ended: the cashier reads the catalog's text, the
// debug log names what is missing (a lookup inside a factory included).
template <typename Build>
auto builtOrFailed(const char* scope, Build build) {
    // The whole build runs inside this try, its nested helpers and the StartupRegistrations calls
    // included. Exceptions of other types pass through unchanged.
    try {
        return build();
    } catch (const ServiceRegistryError& e) {
        debugLog()->error("start-up: the {} scope cannot be built: {}", scope, e.what());
        // The registry's text stays in the log; the failure carries only the catalog's sentence.
        throw StartupFailure(StartupFailure::Kind::other, S::current().startup_failed_missing_piece());
    }
}

// The session, store day and settings scopes all call this, so a service added here becomes
// required by the three of them.
AppBarOpeningProcessCubit::Services appBarServicesOf(ServiceRegistry& registry) {
    return {required<PosService>(registry), required<StoreService>(registry), required<UserService>(registry)};
}

// The register's own store: the repository's "current" store is only a placeholder.
AppBarSources appBarSourcesOf(ServiceRegistry& registry) {
    // Used by the session and store day scopes; the settings scope takes the app bar's services
    // but not these sources.
    return {required<Clock>(registry), StoreNameCubit::Services{required<StoreService>(registry)},
            required<StoreWorker>(registry)};
}

// Hands the print worker on as a plain SerialWorker. Store day and settings both get their device
// worker here, so their device jobs ask for the same registration.
std::shared_ptr<SerialWorker> deviceWorkerOf(ServiceRegistry& registry) { return required<PrintWorker>(registry); }

SessionScope buildSessionScope(ServiceRegistry& registry) {
    SessionScope scope;
    // In this order: the login holder makes the navigation holder it moves.
    scope.auth = required<AuthCubit>(registry);
    scope.navigation = required<AuthNavigationCubit>(registry);
    scope.connection = required<StateHolder<ConnectionState>>(registry);
    scope.authServices = StartupRegistrations::authServices(registry);
    scope.appBarServices = appBarServicesOf(registry);
    scope.appBar = appBarSourcesOf(registry);
    scope.worker = required<StoreWorker>(registry);
    scope.clock = required<Clock>(registry);
    return scope;
}

// Has no builtOrFailed of its own: a missing OrderDetailService, for example, is logged as the
// checkout scope failing, since that is the build it runs in.
LookUpScope buildLookUpScope(ServiceRegistry& registry) {
    LookUpScope scope;
    scope.worker = required<StoreWorker>(registry);
    scope.products = required<ProductService>(registry);
    scope.members = required<CustomerService>(registry);
    scope.checkOutHistory = required<CheckOutHistoryService>(registry);
    scope.orderDetails = required<OrderDetailService>(registry);
    scope.printing = required<PrintInvoiceManagement>(registry);
    scope.clock = required<Clock>(registry);
    return scope;
}

CheckOutScope buildCheckOutScope(ServiceRegistry& registry) {
    CheckOutScope scope;
    scope.worker = required<StoreWorker>(registry);
    // Must come before the service bundles: the checkout and negotiation ones copy scope.clock
    // instead of looking the clock up again, and would otherwise copy an unset member.
    scope.clock = required<Clock>(registry);
    scope.networkWorker = required<NetworkWorker>(registry);
    // Braces fill the bundle by position, so a new service goes where the bundle expects it. The
    // lookups run from left to right, and the first one that fails is the one the log names.
    scope.checkOutServices = CheckOutCubit::Services{required<CheckOutService>(registry),
                                                     required<UserService>(registry),
                                                     required<ScanBarcodeService>(registry),
                                                     required<PosService>(registry),
                                                     required<LocalReservedRepository>(registry),
                                                     required<ApplyCouponService>(registry),
                                                     required<CartItemsService>(registry),
                                                     required<StrategyProductService>(registry),
                                                     required<AuthService>(registry),
                                                     scope.clock,
                                                     required<ReservedService>(registry),
                                                     required<UnsettledWrites>(registry),
                                                     required<ProductService>(registry)};
    scope.processCheckOutServices = ProcessCheckOutCubit::Services{required<CouponProcessCheckOutService>(registry)};
    // Filled by member name, unlike the bundles in braces, so the order of these lines carries no
    // meaning.
    scope.cashServices.paymentMethods = required<LocalPaymentMethodRepository>(registry);
    scope.cashServices.coupons = required<CouponProcessCheckOutService>(registry);
    scope.cashServices.connection = required<ConnectionCheck>(registry);
    scope.cashServices.checkOut = required<CheckOutService>(registry);
    scope.cashServices.stores = required<StoreService>(registry);
    // The printer is not looked up but made anew for each checkout scope, around the registered
    // print management; the look-up scope takes that same service directly.
    scope.cashServices.receipts = std::make_shared<InvoiceReceiptPrinter>(required<PrintInvoiceManagement>(registry));
    scope.productDetailServices =
        ProductDetailCubit::Services{required<LocalProductRepository>(registry), required<CategoryRepository>(registry),
                                     required<LocalProductsProductLinksRepository>(registry)};
    scope.negotiation.prices = ListPriceCubit::Services{required<RankService>(registry),
                                                        required<StoreService>(registry),
                                                        required<StrategyProductService>(registry),
                                                        required<UserService>(registry),
                                                        required<PosService>(registry),
                                                        scope.clock,
                                                        required<UnsettledWrites>(registry)};
    scope.negotiation.products = required<FindNegotiableProductService>(registry);
    scope.negotiation.contractPrices = required<ContractUnitPriceService>(registry);
    scope.revenueStats = required<RevenueStatService>(registry);
    scope.flyers = required<GetFlyerService>(registry);
    // Filled from the registry alone, so it depends on nothing set above it.
    scope.lookUps = buildLookUpScope(registry);
    return scope;
}

StoreDayScope buildStoreDayScope(ServiceRegistry& registry) {
    StoreDayScope scope;
    // Login before navigation here as well, so that this scope can be built without the session
    // scope having gone first.
    scope.auth = required<AuthCubit>(registry);
    scope.navigation = required<AuthNavigationCubit>(registry);
    scope.worker = required<StoreWorker>(registry);
    scope.clock = required<Clock>(registry);
    scope.appBarServices = appBarServicesOf(registry);
    scope.appBar = appBarSourcesOf(registry);
    scope.withdrawalServices = MoneyWithdrawalCubit::Services{
        required<PosService>(registry), required<WithdrawalService>(registry), required<UserService>(registry),
        required<ActivityLogsService>(registry), required<UnsettledWrites>(registry)};
    // keptWriteLookUps makes its own use of the registry while the bundle is being filled, so a
    // registry error from it also ends this build.
    scope.closingServices = ClosingProcessCubit::Services{
        required<ActivityLogsService>(registry), required<PosService>(registry), required<UserService>(registry),
        required<UnsettledWrites>(registry), StartupRegistrations::keptWriteLookUps(registry)};
    scope.peripherals = required<PeripheralService>(registry);
    scope.deviceWorker = deviceWorkerOf(registry);
    scope.enterMoneyCustomers = required<EnterMoneyCustomerService>(registry);
    scope.checkOutHistory = required<CheckOutHistoryService>(registry);
    scope.closedStoreProcess = required<ClosedStoreProcessService>(registry);
    // These are required like the rest: one missing repository here ends start-up, not just the
    // pages that use it.
    scope.demo = StoreDayScope::DemoRepositories{required<MockPosInfoRepository>(registry),
                                                 required<MockChangedPriceSetByMemberRepository>(registry),
                                                 required<MockContractPriceSetByMemberRepository>(registry),
                                                 required<MockEventRepository>(registry),
                                                 required<MockUnpaidBillRepository>(registry),
                                                 required<ReportRepository>(registry),
                                                 required<EmployeeRepository>(registry)};
    return scope;
}

SettingsScope buildSettingsScope(ServiceRegistry& registry) {
    SettingsScope scope;
    // Asks for the navigation holder without the login holder before it, so it relies on the
    // session or store day scope having been built earlier when the login holder is to make it.
    scope.navigation = required<AuthNavigationCubit>(registry);
    scope.worker = required<StoreWorker>(registry);
    scope.clock = required<Clock>(registry);
    scope.appBarServices = appBarServicesOf(registry);
    scope.setup = required<RegisterSetupService>(registry);
    scope.unsettled = required<UnsettledWrites>(registry);
    scope.stores = required<FindStoreService>(registry);
    scope.peripherals = required<PeripheralService>(registry);
    scope.deviceWorker = deviceWorkerOf(registry);
    return scope;
}

}  // namespace

SessionScope sessionScope(ServiceRegistry& registry) {
    // The lambda may hold the registry by reference because builtOrFailed runs it before
    // returning. The name given is the one the log line shows.
    return builtOrFailed("session", [&] { return buildSessionScope(registry); });
}

CheckOutScope checkOutScope(ServiceRegistry& registry) {
    return builtOrFailed("checkout", [&] { return buildCheckOutScope(registry); });
}

StoreDayScope storeDayScope(ServiceRegistry& registry) {
    return builtOrFailed("store day", [&] { return buildStoreDayScope(registry); });
}

SettingsScope settingsScope(ServiceRegistry& registry) {
    return builtOrFailed("settings", [&] { return buildSettingsScope(registry); });
}

FeatureScopes featureScopes(ServiceRegistry& registry) {
    FeatureScopes scopes;
    // The session scope goes first so that the login holder is looked up before the settings scope
    // asks for navigation. If a build throws, the later ones do not run and the scopes already
    // filled are dropped with `scopes`.
    scopes.session = sessionScope(registry);
    scopes.checkOut = checkOutScope(registry);
    scopes.storeDay = storeDayScope(registry);
    scopes.settings = settingsScope(registry);
    return scopes;
}

}  // namespace pos
