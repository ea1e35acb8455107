#include "presentation/pages/app/app_scope.h"

#include "application/auth/held_cart_discarder.h"
#include "platform/service_registry.h"
#include "startup/program.h"
#include "utils/qt_dispatcher.h"

namespace pos {

BackgroundCalls AppScope::callsFor(QObject* context) const {
    return BackgroundCalls(worker, std::make_shared<QtDispatcher>(context));
}

BackgroundCalls AppScope::deviceCallsFor(QObject* context) const {
    return BackgroundCalls(deviceWorker, std::make_shared<QtDispatcher>(context));
}

std::unique_ptr<AuthCubit> AppScope::newAuthCubit(QObject* context) const {
    return std::make_unique<AuthCubit>(navigation, authServices, callsFor(context));
}

AppScope AppScope::fromRegistry(ServiceRegistry& registry) {
    AppScope scope;
    // In this order: the login holder makes the navigation holder it moves.
    scope.auth = registry.getShared<AuthCubit>();
    scope.navigation = registry.getShared<AuthNavigationCubit>();
    scope.connection = registry.getShared<StateHolder<ConnectionState>>();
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
    scope.enterMoneyCustomers = registry.getShared<EnterMoneyCustomerService>();
    scope.checkOutHistory = registry.getShared<CheckOutHistoryService>();
    scope.closedStoreProcess = registry.getShared<ClosedStoreProcessService>();
    scope.demo = DemoRepositories{registry.getShared<MockPosInfoRepository>(),
                                  registry.getShared<MockChangedPriceSetByMemberRepository>(),
                                  registry.getShared<MockContractPriceSetByMemberRepository>(),
                                  registry.getShared<MockEventRepository>(),
                                  registry.getShared<MockUnpaidBillRepository>(),
                                  registry.getShared<ReportRepository>(),
                                  registry.getShared<EmployeeRepository>()};
    scope.worker = registry.getShared<StoreWorker>();
    scope.peripherals = registry.getShared<PeripheralService>();
    scope.deviceWorker = registry.getShared<StoreWorker>(Program::kPrintWorker);
    scope.setup = registry.getShared<RegisterSetupService>();
    scope.stores = registry.getShared<FindStoreService>();
    return scope;
}

}  // namespace pos
