#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "application/auth/auth_cubit.h"
#include "application/auth/auth_navigation_cubit.h"
#include "application/auth/auth_service.h"
#include "application/auth/repository_held_cart_discarder.h"
#include "application/background_calls.h"
#include "application/register/activity_logs_service.h"
#include "application/register/local_service.h"
#include "application/services_db_fixture.h"
#include "application/store_operation/withdrawal_service.h"
#include "application/unsettled_writes.h"
#include "infrastructure/auth/oauth2_manager.h"
#include "infrastructure/impl_repositories/local_auth_repository_impl.h"
#include "infrastructure/impl_repositories/local_reserved_repository_impl.h"
#include "platform/preferences_store.h"
#include "platform/service_registry.h"
#include "platform/store_worker.h"
#include "support/temp_folder.h"
#include "support/test_loop.h"

namespace pos::test {

// Staff of the login tests: their codes are 15 characters, as on the cards.
inline const std::string kCashierCode = "700000000000001";  // user 1, no settings role
inline const std::string kManagerCode = "700000000000002";  // user 2, ROLE3
inline const std::string kBlockedCode = "700000000000003";  // user 3, blocked
inline const std::string kUnknownCode = "799999999999999";  // nobody

// The window's login holders over a store's database: the register services,
// a preferences store of the test's own, the login token manager saving into
// it as start-up wires it, the store worker and a loop for the results.
class AuthDbTest : public ServicesDbTest {
protected:
    void SetUp() override {
        ServicesDbTest::SetUp();
        exec(
            "INSERT INTO stores (id, store_code, name) VALUES (1, 'S001', '本店');"
            "INSERT INTO up_users (id, username, name, user_code, blocked) VALUES"
            "  (1, 'cashier', 'レジ係', '" +
            kCashierCode +
            "', false),"
            "  (2, 'manager', '店長', '" +
            kManagerCode +
            "', NULL),"
            "  (3, 'blocked', '退職者', '" +
            kBlockedCode +
            "', true);"
            "INSERT INTO up_roles (id, type) VALUES (1, 'cashier'), (2, 'ROLE3');"
            "INSERT INTO up_users_role_links (user_id, role_id) VALUES (1, 1), (2, 2), (3, 1)");
        bindRepository<LocalReservedRepository, LocalReservedRepositoryImpl>(registry);

        local = std::make_shared<LocalService>(preferences);
        loginTokens = std::make_shared<Oauth2Manager<AuthenticationDto>>(
            std::nullopt, [local = local](const std::optional<AuthenticationDto>& login) { local->saveAuth(login); });
        authService = std::make_shared<AuthService>(
            AuthService::Services{std::make_shared<LocalAuthRepositoryImpl>(), local, registry.getShared<PosService>(),
                                  registry.getShared<UserService>(), registry.getShared<ActivityLogsService>(),
                                  registry.getShared<StoreService>(), loginTokens});
        heldCarts = std::make_shared<RepositoryHeldCartDiscarder>(registry.getShared<LocalReservedRepository>());
        navigation = std::make_shared<AuthNavigationCubit>(registry.getShared<PosService>(), local, calls());
        auth = makeAuthCubit();
    }

    BackgroundCalls calls() { return BackgroundCalls(worker, loop); }

    std::unique_ptr<AuthCubit> makeAuthCubit(const std::shared_ptr<HeldCartDiscarder>& discarder = nullptr) {
        return std::make_unique<AuthCubit>(
            navigation,
            AuthCubit::Services{
                authService, registry.getShared<UserService>(), registry.getShared<PosService>(), local, loginTokens,
                discarder ? discarder : heldCarts, unsettled,
                KeptWriteLookUps{.activityLogs = registry.getShared<ActivityLogsService>(),
                                 .withdrawals = std::make_shared<WithdrawalService>(
                                     registry.getShared<LocalWithdrawalRepository>(),
                                     registry.getShared<TransactionRunner>(), registry.getShared<Clock>())}},
            calls());
    }

    // Runs the worker and the loop until both are quiet.
    void settle() { ASSERT_TRUE(loop->settle(*worker)); }

    PosService& registers() { return service<PosService>(); }
    std::string configureRegister() { return registers().configPos("レジ1", 1).idRM; }
    // A register in session: a user, a change float and a business date.
    void openSession(int64_t userId = 1) {
        registers().addUserInfo({.exchangeMoney = 30000, .storeOpeningDate = "2024/03/01", .userId = userId});
    }

    // The register's row as another register would read it.
    Json registerRow() {
        const auto rows = committed(
            "SELECT user_id, exchange_money, store_opening_date::text AS opening, is_configured FROM pos"
            " WHERE device_id = 'machine-a'");
        return rows.empty() ? Json() : rows[0];
    }
    int64_t count(const std::string& table) {
        return committed("SELECT count(*) AS n FROM " + table)[0]["n"].get<int64_t>();
    }

    // What a start-up before this one left: the cached configuration and a saved login.
    void cacheConfiguration() { local->writeSecretFile(Json{{"env", "development"}}); }
    void saveLogin(const std::string& code) { local->saveAuth(AuthenticationDto{code, code}); }

    // Every window state published, in order.
    std::vector<AuthNavigationState> navigationSeen;
    std::vector<AuthState> authSeen;
    void recordStates() {
        navigationListener =
            navigation->listen([this, last = navigation->state().shown](const AuthNavigation& s) mutable {
                if (std::exchange(last, s.shown) != s.shown) navigationSeen.push_back(s.shown);
            });
        authListener = auth->listen([this](const AuthState& s) { authSeen.push_back(s); });
    }

    TempFolder folder;
    std::shared_ptr<PreferencesStore> preferences = std::make_shared<PreferencesStore>(folder.path());
    // The register's writes of unknown outcome, kept where a restart finds them.
    std::shared_ptr<UnsettledWrites> unsettled = std::make_shared<UnsettledWrites>(preferences);
    std::shared_ptr<LocalService> local;
    std::shared_ptr<AuthService::LoginTokens> loginTokens;
    std::shared_ptr<AuthService> authService;
    std::shared_ptr<HeldCartDiscarder> heldCarts;
    std::shared_ptr<TestLoop> loop = std::make_shared<TestLoop>();
    // Declared after what its jobs use, so it finishes them before those go.
    std::shared_ptr<StoreWorker> worker = std::make_shared<StoreWorker>();
    std::shared_ptr<AuthNavigationCubit> navigation;
    std::unique_ptr<AuthCubit> auth;
    Subscription navigationListener;
    Subscription authListener;
};

}  // namespace pos::test
