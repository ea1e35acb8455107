#include "shell/feature_scopes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "platform/dispatcher.h"
#include "shell/screen_registrations.h"
#include "startup/program.h"
#include "startup/register_deployment.h"
#include "startup/service_registration.h"
#include "support/store_sql.h"
#include "support/test_database.h"

namespace pos {
namespace {

std::string setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// What the program's start-up registers is what the screens are handed: each
// feature's scope is whole, the checkout page's holders are made from its
// scope alone, with the store server's calls on the network worker, and the
// features share the app-wide holders and services.
TEST(FeatureScopesTest, FromTheStartedProgramEachFeatureHasEveryServiceAndItsWorkers) {
    test::TestDatabase db;
    db.exec(test::storeSqlFile("store_server_tables.sql"));
    test::RegisterDeployment deployment;
    deployment.startVault();
    deployment.writeEnvFile(test::RegisterDeployment::database(setting("PGHOST"), setting("PGPORT"), db.name(),
                                                               setting("PGUSER"), setting("PGPASSWORD")));

    Program program(deployment.lookup());
    program.registry().registerInstance<ConnectivityMonitor>(std::make_shared<test::SteadyConnectivity>());
    program.registry().registerInstance<Dispatcher>(std::make_shared<InlineDispatcher>());
    std::promise<std::optional<std::string>> ended;
    program.start(std::make_shared<InlineDispatcher>(), [&](std::optional<StartupFailure> failure) {
        ended.set_value(failure ? std::optional<std::string>(failure->what()) : std::nullopt);
    });
    auto result = ended.get_future();
    ASSERT_EQ(result.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    const auto failure = result.get();
    ASSERT_FALSE(failure) << *failure;
    // As the program's start-up does once its own services are there.
    ScreenRegistrations::initialize(program.registry());

    const FeatureScopes scopes = featureScopes(program.registry());
    const CheckOutScope& scope = scopes.checkOut;
    const CheckOutCubit::Services& sale = scope.checkOutServices;
    EXPECT_TRUE(sale.checkOut && sale.users && sale.scans && sale.registers && sale.heldCarts && sale.coupons &&
                sale.cart && sale.negotiatedPrices && sale.auth && sale.clock && sale.products);
    EXPECT_TRUE(scope.processCheckOutServices.coupons);
    const CashMethodCubit::Services& cash = scope.cashServices;
    EXPECT_TRUE(cash.paymentMethods && cash.coupons && cash.connection && cash.checkOut && cash.stores &&
                cash.receipts);
    // One of each: the checkout and the payment share the services start-up made.
    EXPECT_EQ(cash.checkOut, sale.checkOut);
    EXPECT_EQ(cash.coupons, scope.processCheckOutServices.coupons);
    EXPECT_EQ(scope.networkWorker, program.networkWorker());
    EXPECT_NE(scope.networkWorker, scope.worker) << "a slow store server never holds up a scan";
    // The finders: the member finder searches the members, not the unpaid-orders lookup's debtors.
    ASSERT_TRUE(scope.lookUps.products && scope.lookUps.members);
    EXPECT_NE(scope.lookUps.members.get(), &program.registry().get<CustomerService>(ServiceRegistration::kEnterMoney));
    const ProductDetailCubit::Services& detail = scope.productDetailServices;
    EXPECT_TRUE(detail.products && detail.categories && detail.links);
    const ListPriceCubit::Services& prices = scope.negotiation.prices;
    EXPECT_TRUE(prices.ranks && prices.stores && prices.negotiatedPrices && prices.users && prices.registers &&
                prices.clock);
    EXPECT_TRUE(scope.negotiation.products && scope.negotiation.contractPrices && scope.revenueStats && scope.flyers);
    const LookUpScope& lookUps = scope.lookUps;
    EXPECT_TRUE(lookUps.worker && lookUps.checkOutHistory && lookUps.orderDetails && lookUps.printing);

    const SessionScope& session = scopes.session;
    const AuthCubit::Services& login = session.authServices;
    EXPECT_TRUE(session.navigation && session.auth && session.connection && session.worker);
    EXPECT_TRUE(login.auth && login.users && login.registers && login.local && login.loginTokens && login.heldCarts);

    const StoreDayScope& day = scopes.storeDay;
    EXPECT_TRUE(day.appBarServices.registers && day.appBarServices.stores && day.appBarServices.users);
    EXPECT_TRUE(day.withdrawalServices.registers && day.withdrawalServices.withdrawals &&
                day.withdrawalServices.users && day.withdrawalServices.activityLogs);
    EXPECT_TRUE(day.closingServices.activityLogs && day.closingServices.registers && day.closingServices.users);
    EXPECT_TRUE(day.peripherals && day.enterMoneyCustomers && day.checkOutHistory && day.closedStoreProcess);
    EXPECT_TRUE(day.demo.registers && day.demo.changedPrices && day.demo.contractPrices && day.demo.events &&
                day.demo.unpaidBills && day.demo.reports && day.demo.employees);

    const SettingsScope& settings = scopes.settings;
    EXPECT_TRUE(settings.setup && settings.stores && settings.peripherals && settings.appBarServices.registers);

    // The app-wide holders and the workers are the program's, one of each.
    EXPECT_EQ(day.auth, session.auth);
    for (const auto& navigation : {day.navigation, settings.navigation}) EXPECT_EQ(navigation, session.navigation);
    for (const auto& worker : {scope.worker, lookUps.worker, day.worker, settings.worker}) {
        EXPECT_EQ(worker, session.worker);
    }
    EXPECT_EQ(day.deviceWorker, program.printWorker());
    EXPECT_EQ(settings.deviceWorker, day.deviceWorker);
    EXPECT_NE(day.deviceWorker, day.worker) << "a device check never holds up the database";
    EXPECT_EQ(settings.peripherals, day.peripherals);
    EXPECT_EQ(day.checkOutHistory, lookUps.checkOutHistory);
}

}  // namespace
}  // namespace pos
