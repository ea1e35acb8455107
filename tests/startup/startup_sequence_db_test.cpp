/*
 * Runs the register's start-up against a test PostgreSQL database and a fake vault, and checks
 * what it leaves in the service registry, how it fails, what it logs and which thread it runs on.
 * Fixture set-up prepares the database, the vault and the .env file; a test then starts up with a
 * registry of its own, and a second registry on the same fixture plays the next start of the same
 * machine. The login and navigation holders publish on the store worker, so the helpers listen
 * first, act next and then wait. The PG* environment variables must describe a reachable server.
 */
#include "startup/startup_sequence.h"

#include <chrono>
#include <cstdlib>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "application/auth/auth_cubit.h"
#include "application/auth/auth_navigation_cubit.h"
#include "application/auth/auth_service.h"
#include "application/auth/held_cart_discarder.h"
#include "application/auth/user_service.h"
#include "application/catalog/contract_unit_price_service.h"
#include "application/catalog/customer_service.h"
#include "application/catalog/enter_money_customer_service.h"
#include "application/catalog/find_negotiable_product_service.h"
#include "application/catalog/get_flyer_service.h"
#include "application/catalog/product_service.h"
#include "application/catalog/rank_service.h"
#include "application/catalog/strategy_product_service.h"
#include "application/connectivity/connection_cubit.h"
#include "application/connectivity/connection_service.h"
#include "application/printing/peripheral_service.h"
#include "application/printing/receipt_data_source.h"
#include "application/register/activity_logs_service.h"
#include "application/register/find_store_service.h"
#include "application/register/local_service.h"
#include "application/register/pos_service.h"
#include "application/register/store_service.h"
#include "application/register/windows_handler_service.h"
#include "application/sale/apply_coupon_service.h"
#include "application/sale/cart_items_service.h"
#include "application/sale/check_out_history_service.h"
#include "application/sale/check_out_service.h"
#include "application/sale/coupon_process_check_out_service.h"
#include "application/sale/coupon_service.h"
#include "application/sale/order_detail_service.h"
#include "application/sale/reserved_service.h"
#include "application/sale/revenue_stat_service.h"
#include "application/sale/rollback_order_service.h"
#include "application/sale/sales_register_service.h"
#include "application/sale/scan_barcode_service.h"
#include "application/store_operation/closed_store_process_service.h"
#include "application/store_operation/withdrawal_service.h"
#include "domain/dtos/authentication_dto.h"
#include "domain/dtos/vault_authentication_dto.h"
#include "domain/repositories/api_auth_repository.h"
#include "domain/repositories/api_contract_repository.h"
#include "domain/repositories/api_pos_repository.h"
#include "domain/repositories/api_vault_repository.h"
#include "domain/repositories/cart_repository.h"
#include "domain/repositories/category_repository.h"
#include "domain/repositories/check_out_history_repository.h"
#include "domain/repositories/close_process_repository.h"
#include "domain/repositories/coupon_picture_source.h"
#include "domain/repositories/customer_repository.h"
#include "domain/repositories/employee_repository.h"
#include "domain/repositories/flyer_repository.h"
#include "domain/repositories/local_activity_log_order_links_repository.h"
#include "domain/repositories/local_activity_log_user_links_repository.h"
#include "domain/repositories/local_activity_logs_repository.h"
#include "domain/repositories/local_auth_repository.h"
#include "domain/repositories/local_contract_repository.h"
#include "domain/repositories/local_coupon_order_link_repository.h"
#include "domain/repositories/local_coupon_repository.h"
#include "domain/repositories/local_customer_point_history_customer_link_repository.h"
#include "domain/repositories/local_customer_point_history_repository.h"
#include "domain/repositories/local_customer_repository.h"
#include "domain/repositories/local_files_repository.h"
#include "domain/repositories/local_order_product_link_repository.h"
#include "domain/repositories/local_order_repository.h"
#include "domain/repositories/local_payment_method_repository.h"
#include "domain/repositories/local_peripheral_repository.h"
#include "domain/repositories/local_pos_repository.h"
#include "domain/repositories/local_product_repository.h"
#include "domain/repositories/local_products_product_links_repository.h"
#include "domain/repositories/local_reserved_coupon_link_repository.h"
#include "domain/repositories/local_reserved_product_link_repository.h"
#include "domain/repositories/local_reserved_repository.h"
#include "domain/repositories/local_resource_repository.h"
#include "domain/repositories/local_revenue_stat_repository.h"
#include "domain/repositories/local_search_customer_repository.h"
#include "domain/repositories/local_store_info_repository.h"
#include "domain/repositories/local_strategy_product_repository.h"
#include "domain/repositories/local_user_repository.h"
#include "domain/repositories/local_withdrawal_repository.h"
#include "domain/repositories/mock_auth_repository.h"
#include "domain/repositories/mock_changed_price_set_by_member_repository.h"
#include "domain/repositories/mock_comment_repository.h"
#include "domain/repositories/mock_contract_price_set_by_member_repository.h"
#include "domain/repositories/mock_contract_repository.h"
#include "domain/repositories/mock_event_repository.h"
#include "domain/repositories/mock_history_repository.h"
#include "domain/repositories/mock_pos_info_repository.h"
#include "domain/repositories/mock_pos_repository.h"
#include "domain/repositories/mock_unpaid_bill_repository.h"
#include "domain/repositories/mock_user_repository.h"
#include "domain/repositories/notification_repository.h"
#include "domain/repositories/printer_repository.h"
#include "domain/repositories/product_detail_repository.h"
#include "domain/repositories/product_return_repository.h"
#include "domain/repositories/rank_repository.h"
#include "domain/repositories/receipt_repository.h"
#include "domain/repositories/registered_sale_product_repository.h"
#include "domain/repositories/remote_coupon_repository.h"
#include "domain/repositories/remote_order_repository.h"
#include "domain/repositories/report_repository.h"
#include "domain/repositories/roles_repository.h"
#include "domain/repositories/supplier_repository.h"
#include "domain/repositories/transaction_runner.h"
#include "infrastructure/auth/oauth2_manager.h"
#include "infrastructure/data_sources/local_data_sources.h"
#include "infrastructure/data_sources/unread_data_sources.h"
#include "infrastructure/http/store_server_client.h"
#include "infrastructure/tablequery/postgres_access.h"
#include "platform/clock.h"
#include "platform/device_info.h"
#include "platform/preferences_store.h"
#include "platform/print_server.h"
#include "platform/service_registry.h"
#include "platform/sleeper.h"
#include "platform/usb_hid_enumerator.h"
#include "startup/program.h"
#include "startup/register_deployment.h"
#include "support/inline_dispatcher.h"
#include "support/log_capture.h"
#include "support/store_sql.h"
#include "support/test_database.h"

namespace pos {
namespace {

using test::RegisterDeployment;

// One expected registration with its type hidden behind two functions, so that unlike types fit in
// one list and one loop can check them. `created` asks without making the object, while `lookUp`
// makes it if needed and returns its address for comparing identity.
struct Registration {
    std::string name;
    std::function<bool(ServiceRegistry&)> created;
    std::function<const void*(ServiceRegistry&)> lookUp;
};

// Builds the check for type T, optionally under an instance name. The name text is for failure
// messages and plays no part in the lookup; with an instance "x" it reads HttpClient "x".
template <typename T>
Registration entry(const std::string& name, const std::string& instance = {}) {
    // The lambdas capture `instance` by value because the Registration outlives this call and its
    // arguments.
    return Registration{name + (instance.empty() ? "" : " \"" + instance + "\""),
                        [instance](ServiceRegistry& r) { return r.isCreated<T>(instance); },
                        [instance](ServiceRegistry& r) -> const void* { return &r.get<T>(instance); }};
}

// What start-up itself makes: the configuration, the clients, the one
// connection and the ready data sources of the tables.
std::vector<Registration> madeAtStartUp() {
    // HttpClient is listed twice: the unnamed one talks to the vault, the one under the store
    // client's instance name to the store server. A type moved to lazy creation has to move to the
    // list below, or the check for objects made at start-up fails.
    return {
        entry<DeviceInfo>("DeviceInfo"),
        entry<Clock>("Clock"),
        entry<PreferencesStore>("PreferencesStore"),
        entry<LocalService>("LocalService"),
        entry<Oauth2Manager<VaultAuthenticationDto>>("Oauth2Manager<VaultAuthenticationDto>"),
        entry<HttpClient>("HttpClient (vault)"),
        entry<VaultEnvEntity>("VaultEnvEntity"),
        entry<Flavor>("Flavor"),
        entry<Oauth2Manager<AuthenticationDto>>("Oauth2Manager<AuthenticationDto>"),
        entry<TokenHolder<AuthenticationDto>>("TokenHolder<AuthenticationDto>"),
        entry<HttpClient>("HttpClient", StoreServerClient::kInstanceName),
        entry<PostgresAccess>("PostgresAccess"),
        entry<LocalUserDataSource>("LocalUserDataSource"),
        entry<LocalStoreDataSource>("LocalStoreDataSource"),
        entry<LocalPeripheralDataSource>("LocalPeripheralDataSource"),
        entry<LocalProductDataSource>("LocalProductDataSource"),
    };
}

// Everything else, made at its first lookup: every repository and fake, the
// platform pieces the services take, the services and the state holders.
std::vector<Registration> madeWhenLookedUp() {
    // Three types stand here both plain and as "enter_money", which are separate registrations. A
    // newly registered lazy type needs an entry here, since the test sees nothing that is not
    // listed.
    return {
        entry<ApiVaultRepository>("ApiVaultRepository"),
        entry<ApiAuthRepository>("ApiAuthRepository"),
        entry<LocalAuthRepository>("LocalAuthRepository"),
        entry<MockAuthRepository>("MockAuthRepository"),
        entry<LocalUserRepository>("LocalUserRepository"),
        entry<LocalProductsProductLinksRepository>("LocalProductsProductLinksRepository"),
        entry<ReportRepository>("ReportRepository"),
        entry<SupplierRepository>("SupplierRepository"),
        entry<EmployeeRepository>("EmployeeRepository"),
        entry<ReceiptRepository>("ReceiptRepository"),
        entry<CouponPictureSource>("CouponPictureSource"),
        entry<ProductReturnRepository>("ProductReturnRepository"),
        entry<MockPosRepository>("MockPosRepository"),
        entry<MockContractRepository>("MockContractRepository"),
        entry<ApiContractRepository>("ApiContractRepository"),
        entry<LocalContractRepository>("LocalContractRepository"),
        entry<LocalPosRepository>("LocalPosRepository"),
        entry<ApiPosRepository>("ApiPosRepository"),
        entry<RemoteCouponRepository>("RemoteCouponRepository"),
        entry<LocalCouponRepository>("LocalCouponRepository"),
        entry<LocalCouponOrderLinkRepository>("LocalCouponOrderLinkRepository"),
        entry<RankRepository>("RankRepository"),
        entry<LocalStrategyProductRepository>("LocalStrategyProductRepository"),
        entry<FlyerRepository>("FlyerRepository"),
        entry<LocalSearchCustomerRepository>("LocalSearchCustomerRepository", "enter_money"),
        entry<LocalCustomerRepository>("LocalCustomerRepository", "enter_money"),
        entry<LocalResourceRepository>("LocalResourceRepository"),
        entry<LocalReservedCouponLinkRepository>("LocalReservedCouponLinkRepository"),
        entry<NotificationRepository>("NotificationRepository"),
        entry<RegisteredSaleProductRepository>("RegisteredSaleProductRepository"),
        entry<MockCommentRepository>("MockCommentRepository"),
        entry<ProductDetailRepository>("ProductDetailRepository"),
        entry<MockHistoryRepository>("MockHistoryRepository"),
        entry<MockPosInfoRepository>("MockPosInfoRepository"),
        entry<MockContractPriceSetByMemberRepository>("MockContractPriceSetByMemberRepository"),
        entry<MockChangedPriceSetByMemberRepository>("MockChangedPriceSetByMemberRepository"),
        entry<MockUnpaidBillRepository>("MockUnpaidBillRepository"),
        entry<MockEventRepository>("MockEventRepository"),
        entry<MockUserRepository>("MockUserRepository"),
        entry<CloseProcessRepository>("CloseProcessRepository"),
        entry<CartRepository>("CartRepository"),
        entry<CheckOutHistoryRepository>("CheckOutHistoryRepository"),
        entry<LocalOrderRepository>("LocalOrderRepository"),
        entry<LocalOrderProductLinkRepository>("LocalOrderProductLinkRepository"),
        entry<RemoteOrderRepository>("RemoteOrderRepository"),
        entry<LocalProductRepository>("LocalProductRepository"),
        entry<LocalRevenueStatRepository>("LocalRevenueStatRepository"),
        entry<LocalPaymentMethodRepository>("LocalPaymentMethodRepository"),
        entry<LocalPeripheralRepository>("LocalPeripheralRepository"),
        entry<LocalStoreInfoRepository>("LocalStoreInfoRepository"),
        entry<LocalFilesRepository>("LocalFilesRepository"),
        entry<LocalActivityLogsRepository>("LocalActivityLogsRepository"),
        entry<LocalReservedRepository>("LocalReservedRepository"),
        entry<LocalReservedProductLinkRepository>("LocalReservedProductLinkRepository"),
        entry<CustomerRepository>("CustomerRepository"),
        entry<LocalSearchCustomerRepository>("LocalSearchCustomerRepository"),
        entry<CategoryRepository>("CategoryRepository"),
        entry<PrinterRepository>("PrinterRepository"),
        entry<LocalCustomerRepository>("LocalCustomerRepository"),
        entry<RolesRepository>("RolesRepository"),
        entry<LocalCustomerPointHistoryCustomerLinkRepository>("LocalCustomerPointHistoryCustomerLinkRepository"),
        entry<LocalCustomerPointHistoryRepository>("LocalCustomerPointHistoryRepository"),
        entry<LocalActivityLogOrderLinksRepository>("LocalActivityLogOrderLinksRepository"),
        entry<LocalActivityLogUserLinksRepository>("LocalActivityLogUserLinksRepository"),
        entry<LocalWithdrawalRepository>("LocalWithdrawalRepository"),
        entry<TransactionRunner>("TransactionRunner"),
        entry<PrintServer>("PrintServer"),
        entry<UsbHidEnumerator>("UsbHidEnumerator"),
        entry<Sleeper>("Sleeper"),
        entry<WindowsHandlerService>("WindowsHandlerService"),
        entry<ConnectionService>("ConnectionService"),
        entry<ConnectionCheck>("ConnectionCheck"),
        entry<PosService>("PosService"),
        entry<SalesRegisterService>("SalesRegisterService"),
        entry<ClosedStoreProcessService>("ClosedStoreProcessService"),
        entry<PeripheralService>("PeripheralService"),
        entry<UserService>("UserService"),
        entry<FindStoreService>("FindStoreService"),
        entry<ProductService>("ProductService"),
        entry<ActivityLogsService>("ActivityLogsService"),
        entry<CustomerService>("CustomerService"),
        entry<ScanBarcodeService>("ScanBarcodeService"),
        entry<ApplyCouponService>("ApplyCouponService"),
        entry<CartItemsService>("CartItemsService"),
        entry<CouponService>("CouponService"),
        entry<RankService>("RankService"),
        entry<StrategyProductService>("StrategyProductService"),
        entry<ContractUnitPriceService>("ContractUnitPriceService"),
        entry<StoreService>("StoreService"),
        entry<GetFlyerService>("GetFlyerService"),
        entry<WithdrawalService>("WithdrawalService"),
        entry<CustomerService>("CustomerService", "enter_money"),
        entry<EnterMoneyCustomerService>("EnterMoneyCustomerService"),
        entry<FindNegotiableProductService>("FindNegotiableProductService"),
        entry<AuthService>("AuthService"),
        entry<CheckOutService>("CheckOutService"),
        entry<CouponProcessCheckOutService>("CouponProcessCheckOutService"),
        entry<RollbackOrderService>("RollbackOrderService"),
        entry<OrderDetailService>("OrderDetailService"),
        entry<CheckOutHistoryService>("CheckOutHistoryService"),
        entry<RevenueStatService>("RevenueStatService"),
        entry<ReservedService>("ReservedService"),
        entry<ReceiptDataSource>("ReceiptDataSource"),
        entry<HeldCartDiscarder>("HeldCartDiscarder"),
        entry<AuthNavigationCubit>("AuthNavigationCubit"),
        entry<AuthCubit>("AuthCubit"),
        entry<ConnectionCubit>("ConnectionCubit"),
        entry<StateHolder<ConnectionState>>("StateHolder<ConnectionState>"),
    };
}

// Waits for an answer that a holder publishes on the store worker; its
// listeners are done once a later job runs.
template <typename T>
T publishedOnWorker(ServiceRegistry& registry, std::future<T> answer) {
    EXPECT_EQ(answer.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    // Shared with the queued job, so the promise stays alive until set_value has returned on the
    // worker, even if this thread has already woken up and left.
    auto quiet = std::make_shared<std::promise<void>>();
    // The answer is set inside a listener, while the job that published it is still running. A job
    // posted now gets its turn after that one, so once it has run the publishing is over and the
    // caller may drop its subscriptions.
    registry.get<StoreWorker>().post([quiet] { quiet->set_value(); });
    quiet->get_future().wait();
    // Also rethrows an exception that a listener stored in place of an answer, which is how
    // firstScreen reports a failed start.
    return answer.get();
}

// Runs `act` on the login holder and waits for the end it publishes in
// `counter`; answers the outcomes of that end.
AuthOutcomes awaitAuthEnd(ServiceRegistry& registry, int AuthOutcomes::*counter, const std::function<void()>& act) {
    // `counter` is a pointer to the member of AuthOutcomes to watch, so the same code serves
    // loginsEnded and logoutsEnded. `act` has to lead to exactly one such end, because the promise
    // can be fulfilled once.
    auto& auth = registry.get<AuthCubit>();
    auto reached = std::make_shared<std::promise<AuthOutcomes>>();
    // Listening starts before `act`, so a quick end cannot be missed. `before` holds the count at
    // that moment: if it is 0, the state with count 1 matches. The local subscription lasts until
    // publishedOnWorker has returned, as locals are destroyed after the return value is computed.
    const Subscription listener =
        auth.listen([reached, counter, before = auth.state().outcomes().*counter](const AuthState& state) mutable {
            // Once: the states after it keep the same count.
            if (state.outcomes().*counter != before + 1) return;
            // Moves the mark on, so a later state that still has count 1 is compared with 2 and
            // ignored. Without this, a second state would set the promise again and throw
            // std::future_error.
            ++before;
            reached->set_value(state.outcomes());
        });
    act();
    return publishedOnWorker(registry, reached->get_future());
}

// Reads an environment variable and treats an unset one like an empty one, because building a
// std::string from a null pointer is undefined behaviour.
std::string setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A store's database with the store server's tables, a register deployment
// pointing at it and a vault that answers.
class StartupSequenceDbTest : public ::testing::Test {
protected:
    // Leaves start-up itself to each test, as several first change the .env file, the settings or
    // the stored login. The store server's tables are loaded here because the register's start-up
    // adds its own tables beside them.
    void SetUp() override {
        db.exec(test::storeSqlFile("store_server_tables.sql"));
        deployment.startVault();
        // Points the register at this fixture's own database on the server that the PG* variables
        // describe. Tests that need other values write the file again.
        deployment.writeEnvFile(RegisterDeployment::database(setting("PGHOST"), setting("PGPORT"), db.name(),
                                                             setting("PGUSER"), setting("PGPASSWORD")));
    }

    // Performs one complete start into the given registry. Calling it again with a fresh registry
    // imitates a restart: the database, the .env file and the preferences folder carry over, while
    // objects held in the registry do not.
    void startUp(ServiceRegistry& registry) {
        // The fakes are registered before start-up runs, so that whatever it wires finds them. The
        // explicit type argument files each under the interface that lookups ask for, not under
        // the class of the fake.
        registry.registerInstance<ConnectivityMonitor>(std::make_shared<test::SteadyConnectivity>());
        registry.registerInstance<Dispatcher>(std::make_shared<InlineDispatcher>());
        // Registries of one test share this worker, so a job posted through the fixture queues
        // behind work from any of them.
        registry.registerInstance(worker);
        StartupSequence(registry, deployment.lookup()).initializeDependencies();
    }

    // Members are destroyed in reverse order, and a test's registries are gone before that. The
    // fixture thus lets go of the worker first and of the database last.
    test::TestDatabase db;
    RegisterDeployment deployment;
    std::shared_ptr<StoreWorker> worker = std::make_shared<StoreWorker>();
};

// Checks the wiring in three steps: what exists straight after start-up, what comes into being at
// the first lookup, and which registrations are the same object under two types.
TEST_F(StartupSequenceDbTest, RegistersEverythingLazilyEachMadeOnce) {
    ServiceRegistry registry;
    startUp(registry);

    for (const auto& r : madeAtStartUp()) EXPECT_TRUE(r.created(registry)) << r.name;
    const auto lazy = madeWhenLookedUp();
    // The whole list is checked before the first lookup. Making a service can make the objects it
    // takes, so checking and looking up entry by entry would find later entries already made.
    for (const auto& r : lazy) EXPECT_FALSE(r.created(registry)) << r.name << " was made before its first lookup";
    for (const auto& r : lazy) {
        const void* first = r.lookUp(registry);
        EXPECT_TRUE(r.created(registry)) << r.name;
        // The same address twice means that the second lookup returned the object kept from the
        // first.
        EXPECT_EQ(r.lookUp(registry), first) << r.name << " made twice";
    }

    // The unpaid-orders lookup's own customer classes are not the plain ones.
    EXPECT_NE(&registry.get<LocalSearchCustomerRepository>("enter_money"),
              &registry.get<LocalSearchCustomerRepository>());
    EXPECT_NE(&registry.get<LocalCustomerRepository>("enter_money"), &registry.get<LocalCustomerRepository>());
    EXPECT_NE(&registry.get<CustomerService>("enter_money"), &registry.get<CustomerService>());
    // Here two registrations must share one object. The cast gives the address of the
    // CustomerService part, which is what the lookup on the left refers to.
    EXPECT_EQ(&registry.get<CustomerService>("enter_money"),
              static_cast<CustomerService*>(&registry.get<EnterMoneyCustomerService>()));
    // The screens' views of the login tokens and of the connection are the
    // data layer's own holders.
    EXPECT_EQ(&registry.get<TokenHolder<AuthenticationDto>>(),
              static_cast<TokenHolder<AuthenticationDto>*>(&registry.get<Oauth2Manager<AuthenticationDto>>()));
    EXPECT_EQ(&registry.get<StateHolder<ConnectionState>>(),
              static_cast<StateHolder<ConnectionState>*>(&registry.get<ConnectionCubit>()));

    // The tables exist and the register's services work on them.
    EXPECT_EQ(registry.get<Flavor>().databaseName, db.name());
    EXPECT_NO_THROW(registry.get<PosService>());
    // A count returns one row even for an empty table, so at(0) is valid, and a missing table
    // would make the query fail.
    EXPECT_EQ(registry.get<PostgresAccess>().query("SELECT count(*) AS n FROM orders").at(0)["n"], 0);
}

// A .env file that asks for TLS: the database server is verified against the
// authority in POS_DB_CA_FILE. One of another authority ends start-up with a
// message that names the setting; the server's own authority starts it.
TEST_F(StartupSequenceDbTest, WithTlsTheDatabaseServerIsCheckedAgainstTheAuthorityOfItsSetting) {
    // Uses a TCP address in place of PGHOST, which may name a Unix socket directory; libpq does
    // not use TLS over such a socket.
    auto values = RegisterDeployment::database("127.0.0.1", setting("PGPORT"), db.name(), setting("PGUSER"),
                                               setting("PGPASSWORD"));
    values["SSL_REQUIRED"] = "true";
    deployment.writeEnvFile(values);
    // Without the server's own authority file the second half could not succeed, so the test stops
    // here and says what is needed.
    ASSERT_FALSE(setting("POS_PG_CA_FILE").empty()) << "run with the test server's settings";

    deployment.settings["POS_DB_CA_FILE"] = deployment.pki.caFile;  // the vault's authority, not the server's
    const StartupFailure failure = test::failedStartUp(deployment);
    const std::string message = failure.what();
    // The vault part has to work with the same deployment, so the failure must be of the database
    // kind and not of the configuration kind.
    EXPECT_EQ(failure.kind(), StartupFailure::Kind::database) << message;
    // Someone setting up a register needs all three from the message: which setting to change,
    // which file was used and which server was refused.
    for (const std::string& text : {std::string("POS_DB_CA_FILE"), deployment.pki.caFile, std::string("127.0.0.1")}) {
        EXPECT_NE(message.find(text), std::string::npos) << text << "\n" << message;
    }
    EXPECT_EQ(message.find(setting("PGPASSWORD")), std::string::npos);

    // Changes this one setting and starts again. Success now shows that the wrong authority was
    // the cause of the failure above.
    deployment.settings["POS_DB_CA_FILE"] = setting("POS_PG_CA_FILE");
    ServiceRegistry registry;
    startUp(registry);
    // Asks the server instead of the client's settings: pg_stat_ssl has a row for each connection,
    // and pg_backend_pid() picks the one running this query.
    EXPECT_EQ(
        registry.get<PostgresAccess>().query("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()").at(0)["ssl"],
        true);
}

TEST_F(StartupSequenceDbTest, VaultDownStartsWithTheCopyCachedAtTheLastStart) {
    ServiceRegistry first;
    startUp(first);
    // Copied out of the registry, so the comparison below does not depend on an object the
    // registry owns.
    const VaultEnvEntity cached = first.get<VaultEnvEntity>();
    // Makes sure the first start really received the vault's answer. Two empty configurations
    // would also compare equal at the end.
    EXPECT_EQ(cached.apiToken, RegisterDeployment::kApiToken) << "the vault's configuration";

    deployment.stopVault();
    // Finds the cached copy through the preferences folder, which belongs to the deployment and
    // outlives the first registry.
    ServiceRegistry second;
    startUp(second);
    EXPECT_EQ(second.get<VaultEnvEntity>(), cached);
}

// A logout leaves the cached configuration for tomorrow's vault outage; only
// a reset lets go of it. Driven through the window's own login holder, as
// wired by start-up.
TEST_F(StartupSequenceDbTest, AfterALogoutAVaultOutageStartsFromTheCacheAndAfterAResetItDoesNot) {
    // Waits for the store worker to finish what is queued before it.
    const auto settle = [this] {
        std::promise<void> done;
        worker->post([&done] { done.set_value(); });
        ASSERT_EQ(done.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    };

    ServiceRegistry first;
    startUp(first);
    // The reference value for the restart after the logout, taken before the login touches the
    // stored data.
    const VaultEnvEntity fromVault = first.get<VaultEnvEntity>();
    // The register's own tables exist once it has started.
    const std::string code = "710000000000001";
    // The user_code of this user is the code passed to login below, and the row is not blocked.
    db.exec(
        "INSERT INTO stores (id, store_code, name) VALUES (1, 'S001', '本店');"
        "INSERT INTO up_users (id, username, name, user_code, blocked) VALUES (1, 'cashier', 'レジ係', '" +
        code + "', false)");
    first.get<PosService>().configPos("レジ1", 1);
    auto& auth = first.get<AuthCubit>();
    // That a login has ended does not tell how it went, so loggedIn is checked as well. The check
    // is fatal because a logout without a login would prove nothing about the cache.
    ASSERT_NE(awaitAuthEnd(first, &AuthOutcomes::loginsEnded, [&] { auth.login(code, LoginPurpose::registerToSell); })
                  .loggedIn,
              nullptr);
    // Checked before the logout, so that the opposite result after it is a real change.
    ASSERT_TRUE(first.get<LocalService>().isAuthorized());
    awaitAuthEnd(first, &AuthOutcomes::logoutsEnded, [&] { auth.logout(); });
    EXPECT_FALSE(first.get<LocalService>().isAuthorized());

    // From here on the vault stays down, so the two remaining starts depend on what the
    // preferences hold.
    deployment.stopVault();
    ServiceRegistry second;
    startUp(second);
    EXPECT_EQ(second.get<VaultEnvEntity>(), fromVault) << "the cached copy";

    // The reset goes through the second start's login holder. Settling lets the work it queued on
    // the shared worker finish before the next start looks for the copy.
    second.get<AuthCubit>().reset();
    settle();
    const StartupFailure failure = test::failedStartUp(deployment);
    // With neither a vault nor a copy, start-up must end at the configuration, before the database
    // comes into play.
    EXPECT_EQ(failure.kind(), StartupFailure::Kind::configuration) << failure.what();
    EXPECT_NE(std::string(failure.what()).find("no copy is kept"), std::string::npos) << failure.what();
}

// A whole start-up at debug level with distinctive secrets in the settings,
// the vault's answers, the .env file and the preferences store: none of them
// (passwords, tokens, the client key, staff codes) may reach the log.
TEST_F(StartupSequenceDbTest, TheStartUpLogHoldsNoSecret) {
    const std::string staffCode = "StaffCode-Distinct-602";
    {
        // Stores a login as an earlier run would have left it. The braces end this writer before
        // start-up opens the same folder.
        LocalService stored(std::make_shared<PreferencesStore>(deployment.folder / "prefs"));
        stored.saveAuth(AuthenticationDto{staffCode, staffCode});
    }
    auto values = RegisterDeployment::database(setting("PGHOST"), setting("PGPORT"), db.name(), setting("PGUSER"),
                                               setting("PGPASSWORD"));
    std::ostringstream key;
    // Builds the decimal list of the key's bytes. Nothing is written before the first byte, so
    // tellp() is 0 and "[" goes first; each later byte gets a comma, as in [45,45,45. The int
    // conversion is needed because a stream prints an unsigned char as a character.
    for (const unsigned char c : deployment.pki.clientKeyPem) key << (key.tellp() > 0 ? "," : "[") << int(c);
    values["CLIENT_KEY"] = key.str() + "]";
    // Overwrites the file from SetUp, so the key that start-up reads is the one searched for
    // below.
    deployment.writeEnvFile(values);

    // Starts after the secrets are in place and before start-up, so what is captured belongs to
    // the start.
    test::LogCapture log;
    ServiceRegistry registry;
    startUp(registry);
    const std::string text = log.text();
    // Must hold before the searches below, which an empty log would pass.
    ASSERT_NE(text.find("Connection config"), std::string::npos) << "the log was captured";

    // "hvs." is the prefix of Vault service tokens, so this entry finds such a token whatever
    // follows it. The first 40 characters of the key list also match a dump that was cut short.
    std::vector<std::string> secrets = {RegisterDeployment::kVaultPassword, "hvs.", staffCode, setting("PGPASSWORD"),
                                        key.str().substr(0, 40)};
    // Kept in a named variable because items() refers to the object it is called on, and a
    // temporary would be gone before the loop body ran.
    const Json vaultSecret = RegisterDeployment::secret();
    for (const auto& [name, value] : vaultSecret.items()) {
        // Addresses may appear in the log, so entries with BASE_URL in their name are left out.
        if (name.find("BASE_URL") == std::string::npos) secrets.push_back(value.get<std::string>());
    }
    for (const auto& s : secrets) {
        // An unset PGPASSWORD gives an empty text, and find() reports an empty text at position 0
        // of any log, which would look like a leak.
        if (!s.empty()) {
            EXPECT_EQ(text.find(s), std::string::npos) << "found in the log: " << s;
        }
    }
}

// What the splash page does once start-up has ended: the login holder's own
// start, then the first real screen.
AuthNavigationState firstScreen(ServiceRegistry& registry) {
    // Chains two listeners: the login holder's finished start triggers resolveStartState, and the
    // navigation holder's finished start delivers the screen. Both must be listening before
    // initializeApp is called. A failure at either stage is stored as an exception and comes out
    // of the return statement.
    auto reached = std::make_shared<std::promise<AuthNavigationState>>();
    const auto failed = [reached](const std::string& message) {
        reached->set_exception(std::make_exception_ptr(std::runtime_error(message)));
    };
    // Taken as a shared pointer because the login listener keeps its own copy and calls it from
    // the worker.
    auto navigation = registry.getShared<AuthNavigationCubit>();
    const Subscription ended =
        navigation->listen([reached, failed, before = navigation->state().start.serial](const AuthNavigation& state) {
            // The serial grows with each finished start, so a state whose serial is not above the
            // remembered one says nothing new about this start.
            if (state.start.serial <= before) return;
            state.start.failed() ? failed(state.start.failure) : reached->set_value(state.shown);
        });
    auto& auth = registry.get<AuthCubit>();
    const Subscription started = auth.listen(
        [navigation, failed, before = auth.state().outcomes().start.serial](const AuthState& state) mutable {
            if (state.outcomes().start.serial <= before) return;
            // Remembering the new serial makes this happen once per start. With a remembered 0,
            // the state with serial 1 passes; the next one, still at 1, returns above and does not
            // resolve the screen again.
            before = state.outcomes().start.serial;
            state.outcomes().start.failed() ? failed(state.outcomes().start.failure) : navigation->resolveStartState();
        });
    auth.initializeApp();
    return publishedOnWorker(registry, reached->get_future());
}

// A start reads this machine's register row once: whether there is one,
// whether it is set up and whether its day is open are asked of that read.
TEST_F(StartupSequenceDbTest, AStartReadsTheRegisterRowOnce) {
    {
        // A first start creates the register's tables, and configPos then writes the row that the
        // measured starts read. The scope ends this registry before those begin.
        ServiceRegistry setUp;
        startUp(setUp);
        setUp.get<PosService>().configPos("レジ1", 1);
    }
    struct Case {
        const char* what;
        bool savedLogin;
        AuthNavigationState screen;
    };
    // The order of the cases matters: they share one preferences folder and one database, and the
    // login saved for the second case would still be there for one after it.
    for (const auto& c : {Case{"nobody logged in", false, AuthNavigationState::unAuthorized},
                          Case{"a login kept from a day still open", true, AuthNavigationState::authorized}}) {
        SCOPED_TRACE(c.what);
        if (c.savedLogin) {
            // Written before start-up so that the login is found as one kept from an earlier run.
            LocalService(std::make_shared<PreferencesStore>(deployment.folder / "prefs"))
                .saveAuth(AuthenticationDto{"710000000000001", "710000000000001"});
            // Opens the day on the register row. No WHERE clause is needed, as configPos set up a
            // single register in this test's own database.
            db.exec("UPDATE pos SET user_id = 1, exchange_money = 30000, store_opening_date = '2024-03-01'");
        }
        // A new capture for each case keeps the reads of one start out of the count of the next.
        test::LogCapture log;
        ServiceRegistry registry;
        startUp(registry);
        EXPECT_EQ(firstScreen(registry), c.screen);
        // Counted after the first screen is reached, so reads by start-up and by the login and
        // navigation holders add up. If one of them queried the row again, the count would be 2.
        EXPECT_EQ(log.linesWith({"read: select", "from public.\"pos\"", "device_id = $"}), 1);
    }
}

// The program runs start-up on its store worker and reports the end through
// the dispatcher it is given; the caller's thread only starts it.
TEST_F(StartupSequenceDbTest, TheProgramStartsUpOnItsStoreWorker) {
    // Program brings its own registry and worker, so the fixture's startUp and `worker` are not
    // used here. The fakes still have to be registered before start.
    Program program(deployment.lookup());
    program.registry().registerInstance<ConnectivityMonitor>(std::make_shared<test::SteadyConnectivity>());
    program.registry().registerInstance<Dispatcher>(std::make_shared<InlineDispatcher>());
    std::promise<bool> ended;
    program.start(std::make_shared<InlineDispatcher>(), [&](std::optional<StartupFailure> failure) {
        // Reading the message is fine when there is no failure: the streamed part of a gtest
        // expectation is evaluated when the expectation fails, and then the optional holds a
        // value.
        EXPECT_FALSE(failure) << failure->what();
        // The inline dispatcher runs this callback on the thread that reports the end, so the
        // answer shows where start-up ran. The promise carries it back to the test thread.
        ended.set_value(program.storeWorker()->onWorkerThread());
    });
    auto result = ended.get_future();
    // Fatal on a timeout, since the registry may be looked into once start-up has ended and not
    // before.
    ASSERT_EQ(result.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_TRUE(result.get());
    // The app-wide state holders are made from what start-up registered.
    EXPECT_NO_THROW(program.registry().get<AuthCubit>());
    EXPECT_NO_THROW(program.registry().get<AuthNavigationCubit>());
    EXPECT_NO_THROW(program.registry().get<ConnectionCubit>());
    // Services found through the registry must queue on the same worker as the program itself, or
    // their jobs would no longer run one after another.
    EXPECT_EQ(&program.registry().get<StoreWorker>(), program.storeWorker().get());
    EXPECT_EQ(program.environment(), "dev") << "the environment the .env file names";
    // A program can be started once; a second call is refused with an exception in the caller's
    // thread.
    EXPECT_THROW(program.start(std::make_shared<InlineDispatcher>(), [](auto) {}), std::logic_error);
}

}  // namespace
}  // namespace pos
