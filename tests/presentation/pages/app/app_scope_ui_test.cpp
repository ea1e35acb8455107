#include "presentation/pages/app/app_scope.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "platform/dispatcher.h"
#include "presentation/startup/screen_registrations.h"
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

// What the program's start-up registers is what the screens are handed: the
// checkout page's holders are made from the scope alone, with the store
// server's calls on the network worker.
TEST(AppScopeTest, FromTheStartedProgramTheSaleHasEveryServiceAndTheNetworkWorker) {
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
    program.createAppWideStateHolders();

    const AppScope scope = AppScope::fromRegistry(program.registry());
    const CheckOutCubit::Services& sale = scope.checkOutServices;
    EXPECT_TRUE(sale.checkOut && sale.users && sale.scans && sale.registers && sale.heldCarts && sale.coupons &&
                sale.cart && sale.negotiatedPrices && sale.auth && sale.clock);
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
    ASSERT_TRUE(scope.products && scope.members);
    EXPECT_NE(scope.members.get(), &program.registry().get<CustomerService>(ServiceRegistration::kEnterMoney));
}

}  // namespace
}  // namespace pos
