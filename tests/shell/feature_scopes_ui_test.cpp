/*
 * Checks that start-up hands the screens complete scopes, in which shared services, workers and
 * the clock are the same instances, and that it ends with a readable message when a piece is not
 * registered. One fixture runs the whole program start-up over its own database and deployment,
 * with a dispatcher that can slip a step in before each callback. The other fills a registry
 * directly, so that single registrations can be taken away case by case and the scopes or services
 * asked for. The cashier's text is compared with the catalog, while the piece's type name is
 * looked for in the log or the exception.
 */
#include "shell/feature_scopes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <QApplication>
#include <QTest>

#include "application/auth/auth_cubit.h"
#include "application/sale/check_out_service.h"
#include "application/sale/reserved_service.h"
#include "application/services_db_fixture.h"
#include "application/unsettled_writes.h"
#include "design_system_widgets/app_bar/app_bar_sources.h"
#include "design_system_widgets/text_fields/test_input_codes.h"
#include "domain/repositories/local_reserved_product_link_repository.h"
#include "domain/repositories/local_search_customer_repository.h"
#include "domain/repositories/mock_event_repository.h"
#include "generated/s.h"
#include "platform/dispatcher.h"
#include "presentation/pages/print_invoice/print_invoice_management.h"
#include "shell/program_startup.h"
#include "startup/program.h"
#include "startup/register_deployment.h"
#include "startup/repository_registration.h"
#include "startup/service_registration.h"
#include "startup/startup_failure.h"
#include "support/fake_coupon_server.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"
#include "support/message_state.h"
#include "support/program_registrations.h"
#include "support/registry_access.h"
#include "support/store_sql.h"
#include "support/test_database.h"
#include "utils/qt_dispatcher.h"

namespace pos {
namespace {

// getenv gives null for a variable that is not set, and a std::string must not be built from null,
// so such a variable reads as empty.
std::string setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The UI loop, with a step of the test's own run just before what comes back to it.
class LoopWithStep final : public Dispatcher {
public:
    explicit LoopWithStep(std::function<void()> step)
        : loop_(std::make_shared<QtDispatcher>(qApp)), step_(std::move(step)) {}
    // The step runs on the UI loop before every callback sent through here, not just the last, so
    // it has to bear being repeated. Step and callback are both held by the queued function, which
    // therefore does not need this object to be alive when it runs.
    void dispatch(std::function<void()> callback) override {
        loop_->dispatch([step = step_, callback = std::move(callback)] {
            if (step) step();
            callback();
        });
    }

private:
    std::shared_ptr<QtDispatcher> loop_;
    std::function<void()> step_;
};

// The program started over a deployment of its own (a vault, its `.env`
// file and a store's database), as the splash page starts it: the sequence,
// then the screens' registrations and every feature's scope.
class StartedProgramTest : public ::testing::Test {
protected:
    // The order matters: the tables, the vault and the env file are in place before the program is
    // made from the deployment's lookup. The connectivity monitor is registered before any test
    // calls start().
    void SetUp() override {
        // A fixed language keeps the catalog texts the same wherever the test runs.
        S::load(Locale{"en", std::nullopt, std::nullopt});
        db.exec(test::storeSqlFile("store_server_tables.sql"));
        deployment.startVault();
        deployment.writeEnvFile(test::RegisterDeployment::database(setting("PGHOST"), setting("PGPORT"), db.name(),
                                                                   setting("PGUSER"), setting("PGPASSWORD")));
        program.emplace(deployment.lookup());
        program->registry().registerInstance<ConnectivityMonitor>(std::make_shared<test::SteadyConnectivity>());
    }
    // Input codes and messages are reached through statics and outlast the fixture, so they are
    // cleared for the next test.
    void TearDown() override {
        TestInputCodes::active().reset();
        test::MessageState::reset();
    }

    // Runs start-up to its end; `beforeTheEnd` runs on the UI loop just before
    // start-up's end is handled there.
    std::optional<std::string> start(std::function<void()> beforeTheEnd = nullptr) {
        // The registry and ProgramStartup get the same loop, so work sent back by either passes
        // the step.
        auto loop = std::make_shared<LoopWithStep>(std::move(beforeTheEnd));
        program->registry().registerInstance<Dispatcher>(loop);
        startup = std::make_shared<ProgramStartup>(*program, ProgramSettings{}, loop);
        // An empty failure means success but is also the value before anything has happened, so a
        // separate flag tells that start-up has ended.
        bool ended = false;
        std::optional<std::string> failure;
        startup->run([&](std::optional<std::string> outcome) {
            failure = std::move(outcome);
            ended = true;
        });
        // The wait runs the event loop that the outcome comes back through. EXPECT is used because
        // ASSERT cannot return from a function that has a result; after a timeout the test is
        // already marked as failed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, 60000)) << "start-up never ended";
        return failure;
    }

    // Destruction runs from the bottom up: the start-up object, which was given the program, goes
    // first, then the program, its deployment and at last the database.
    test::TestDatabase db;
    test::RegisterDeployment deployment;
    std::optional<Program> program;
    std::shared_ptr<ProgramStartup> startup;
};

// Every scope is filled by the program's own start-up: a piece nothing
// registered would have ended it. What the features share is one instance.
TEST_F(StartedProgramTest, FillsEveryScopeWithOneInstanceOfEachSharedPiece) {
    const auto failure = start();
    // The message is read only when the assertion fails, and then failure has a value.
    ASSERT_FALSE(failure) << *failure;
    ASSERT_TRUE(startup->scopes());
    const FeatureScopes& scopes = *startup->scopes();

    const CheckOutScope& checkOut = scopes.checkOut;
    // These checks compare pointers, so two equal but separate services would not pass.
    EXPECT_EQ(checkOut.cashServices.checkOut, checkOut.checkOutServices.checkOut)
        << "the checkout and the payment share the sale's services";
    EXPECT_EQ(checkOut.cashServices.coupons, checkOut.processCheckOutServices.coupons);
    EXPECT_EQ(checkOut.networkWorker, program->networkWorker());
    EXPECT_NE(checkOut.networkWorker, checkOut.worker) << "a slow store server never holds up a scan";
    // The same service type is registered more than once and told apart by name, so a mix-up would
    // compile and show only here.
    EXPECT_NE(checkOut.lookUps.members.get(),
              &program->registry().get<CustomerService>(ServiceRegistration::kEnterMoney))
        << "the member finder searches the members, not the unpaid-orders lookup's debtors";

    const SessionScope& session = scopes.session;
    const StoreDayScope& day = scopes.storeDay;
    const SettingsScope& settings = scopes.settings;
    EXPECT_EQ(day.auth, session.auth);
    for (const auto& navigation : {day.navigation, settings.navigation}) EXPECT_EQ(navigation, session.navigation);
    // Every scope that reads the database has to use the program's one store worker; a worker of
    // its own would fail this loop.
    for (const auto& worker : {checkOut.worker, checkOut.lookUps.worker, day.worker, settings.worker,
                               session.appBar.worker, day.appBar.worker}) {
        EXPECT_EQ(worker, program->storeWorker());
    }
    EXPECT_EQ(session.appBar.storeName.stores, checkOut.cashServices.stores)
        << "the app bars read the register's store";
    EXPECT_EQ(day.appBar.storeName.stores, checkOut.cashServices.stores);
    // Device checks go to the print worker, so the settings and the store day take turns on the
    // same thread for the hardware.
    EXPECT_EQ(day.deviceWorker, program->printWorker());
    EXPECT_EQ(settings.deviceWorker, day.deviceWorker);
    EXPECT_NE(day.deviceWorker, day.worker) << "a device check never holds up the database";
    EXPECT_EQ(settings.peripherals, day.peripherals);
    EXPECT_EQ(day.checkOutHistory, checkOut.lookUps.checkOutHistory);
    const auto clock = program->registry().getShared<Clock>();
    // The clock is compared with the registered one and not just among the scopes, which could
    // otherwise all share a wrong one.
    for (const auto& each : {session.clock, checkOut.clock, checkOut.checkOutServices.clock, day.clock, settings.clock,
                             session.appBar.clock, day.appBar.clock}) {
        EXPECT_EQ(each, clock) << "one clock, the registered one";
    }
}

// A registration the program lost ends start-up with the catalog's text, and
// the debug log names what is missing.
TEST_F(StartedProgramTest, ARegistrationLostBeforeTheScopesEndsStartUpNamingIt) {
    test::LogCapture log;
    // The service is forgotten on the UI loop just before the end of start-up is handled, so the
    // registrations have been made and the loss is met when the scopes are put together.
    const auto failure = start([this] { test::RegistryAccess::forget<ReservedService>(program->registry()); });
    ASSERT_TRUE(failure) << "start-up went on without the held carts' service";
    EXPECT_EQ(*failure, S::current().startup_failed_missing_piece());
    EXPECT_FALSE(startup->scopes()) << "no scope is handed to a screen";
    // One line has to hold both texts, and a second such line would fail the check as well.
    EXPECT_EQ(log.linesWith({"scope cannot be built", "pos::ReservedService"}), 1) << log.text();
}

// The program's registrations over a store's database, with the test's clock,
// machine and store server.
class MissingPieceTest : public test::SalesDbTest {
protected:
    void SetUp() override {
        SalesDbTest::SetUp();
        S::load(Locale{"en", std::nullopt, std::nullopt});
    }
    void TearDown() override { test::MessageState::reset(); }

    // Each call makes a fresh registry, so a piece forgotten in one case is there again in the
    // next. The database access is shared with the fixture, and what differs from the real program
    // (the clock, the machine and the store server's client) is registered before the program's
    // own registrations.
    std::unique_ptr<ServiceRegistry> programRegistry() {
        auto made = std::make_unique<ServiceRegistry>();
        made->registerInstance(registry.getShared<PostgresAccess>());
        DataSourceRegistration::initialize(*made);
        made->registerInstance<Clock>(std::make_shared<ManualClock>());
        made->registerInstance<DeviceInfo>(std::make_shared<test::FixedDeviceInfo>("machine-a"));
        server.registerClient(*made);
        test::registerAsTheProgram(*made);
        return made;
    }

    // The server is a member, so it outlives the registries, which are local to the tests and hold
    // its client.
    test::FakeCouponServer server;
};

TEST_F(MissingPieceTest, EachScopeEndsStartUpOverAPieceNothingRegistered) {
    // The control case: without it, the failures below could come from a registry that was never
    // complete.
    EXPECT_NO_THROW(featureScopes(*programRegistry())) << "the program's registrations fill every scope";

    // Each case takes one registration away and gives the type name expected in the log. The cases
    // reach pieces a scope reads itself as well as one that only another service's registration
    // asks for.
    const struct {
        const char* name;
        std::function<void(ServiceRegistry&)> lose;
        const char* named;  // as the debug log names it
    } cases[] = {
        {"the held carts' service of the checkout",
         [](ServiceRegistry& r) { test::RegistryAccess::forget<ReservedService>(r); }, "pos::ReservedService"},
        {"a repository only a service's own registration reads",
         [](ServiceRegistry& r) { test::RegistryAccess::forget<LocalReservedProductLinkRepository>(r); },
         "pos::LocalReservedProductLinkRepository"},
        {"the clock", [](ServiceRegistry& r) { test::RegistryAccess::forget<Clock>(r); }, "pos::Clock"},
        {"the receipt printing, a registration of the screens",
         [](ServiceRegistry& r) { test::RegistryAccess::forget<PrintInvoiceManagement>(r); },
         "pos::PrintInvoiceManagement"},
        {"the closed-store dashboard's events",
         [](ServiceRegistry& r) { test::RegistryAccess::forget<MockEventRepository>(r); }, "pos::MockEventRepository"},
        {"the unpaid-orders lookup's debtors, by their name",
         [](ServiceRegistry& r) {
             // Only the registration under this name is dropped, and the log has to give the name
             // too, since the type alone would not tell which one is gone.
             test::RegistryAccess::forget<LocalSearchCustomerRepository>(r, RepositoryRegistration::kEnterMoney);
         },
         "pos::LocalSearchCustomerRepository named \"enter_money\""},
        {"the print worker", [](ServiceRegistry& r) { test::RegistryAccess::forget<PrintWorker>(r); },
         "pos::PrintWorker"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto program = programRegistry();
        c.lose(*program);
        // The capture starts after the registry is filled and the piece is gone, so it holds only
        // what building the scopes writes.
        test::LogCapture log;
        // The message has to be read, so the exception is caught by hand. One of another type is
        // not caught here and fails the test.
        try {
            featureScopes(*program);
            ADD_FAILURE() << "the scopes were built without it";
        } catch (const StartupFailure& failure) {
            EXPECT_EQ(std::string(failure.what()), S::current().startup_failed_missing_piece())
                << "the cashier reads the catalog's text";
        }
        // The log names the type for a maintainer, while the exception carries only the general
        // text.
        EXPECT_EQ(log.linesWith({"scope cannot be built", c.named}), 1) << log.text();
    }
}

// What keeps a write of unknown outcome is given the register's kept writes,
// or is not made: a registry without them never yields a service that would
// keep a sale, a hold or a login in memory only, to be lost with the process.
TEST_F(MissingPieceTest, WhatKeepsWritesOfUnknownOutcomeIsNotMadeWithoutTheRegistersKeptWrites) {
    // Each case asks the registry for one service that must not come into being without the kept
    // writes.
    const struct {
        const char* name;
        std::function<void(ServiceRegistry&)> make;
    } cases[] = {
        {"the sale's service", [](ServiceRegistry& r) { r.getShared<CheckOutService>(); }},
        {"the held carts' service", [](ServiceRegistry& r) { r.getShared<ReservedService>(); }},
        {"the app-wide login holder", [](ServiceRegistry& r) { r.getShared<AuthCubit>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto program = programRegistry();
        // The loss comes after all registrations and still takes effect, because these services
        // are made when they are asked for.
        test::RegistryAccess::forget<UnsettledWrites>(*program);
        try {
            c.make(*program);
            ADD_FAILURE() << "made without the register's kept writes";
        } catch (const ServiceNotRegisteredError& e) {
            // The error has to name the kept writes and not the service asked for: a service that
            // was itself unregistered would also throw, but for the wrong reason.
            EXPECT_NE(std::string(e.what()).find("pos::UnsettledWrites"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace pos
