/*
 * Logs out twice against a database that has gone away and checks what the user sees. While a
 * write is still kept in UnsettledWrites the logout is refused: the notice opens one dialog over
 * the window and the login stays. Once that write is settled the logout goes through although the
 * registers throw, and no dialog opens. The fixture wires real services to a repository that only
 * throws; the logout and the navigation share the registers, the local store and the worker, and
 * the test waits for their answers in the Qt event loop.
 */
#include "presentation/navigator/auth_failure_notice.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <QLabel>
#include <QTest>

#include "design_system_widgets/design_system_fixture.h"
#include "design_system_widgets/dialogs/base_dialog.h"
#include "domain/core/database_error.h"
#include "generated/s.h"
#include "infrastructure/auth/oauth2_manager.h"
#include "platform/preferences_store.h"
#include "support/patience.h"
#include "support/temp_folder.h"
#include "utils/qt_dispatcher.h"

namespace pos {
namespace {

// A register whose database has gone away.
class UnreachableRegisters final : public LocalPosRepository {
public:
    std::optional<PosDto> getByDeviceId(const std::string&) override { fail(); }
    void lockDevice(const std::string&) override { fail(); }
    void lockStore(int64_t) override { fail(); }
    PosDto getById(const std::string&) override { fail(); }
    std::vector<PosDto> getAll(int64_t) override { fail(); }
    PosDto insertPos(const PosDto&) override { fail(); }
    void update(const std::string&, const PosUpdate&) override { fail(); }
    void clean(const std::string&) override { fail(); }

private:
    // Being noreturn lets the overrides that return a value end in this call without a return
    // statement.
    [[noreturn]] static void fail() { throw DatabaseConnectionLostError("the database connection was lost"); }
};

class ThisMachine final : public DeviceInfo {
public:
    std::string deviceId() const override { return "machine-a"; }
    std::string productId() const override { return {}; }
};

class NoHeldCarts final : public HeldCartDiscarder {
public:
    bool discardNewest(const std::string&) override { return false; }
};

class AuthFailureNoticeTest : public test::DesignSystemTest {
protected:
    // Members are built in this order and destroyed in reverse, and later initializers read
    // earlier ones: calls() needs worker and stage, and auth needs the services above it, so it
    // stays last.
    test::TempFolder folder;
    test::Stage stage{QSize(1624, 824)};
    std::shared_ptr<StoreWorker> worker = std::make_shared<StoreWorker>();
    std::shared_ptr<PosService> registers = std::make_shared<PosService>(std::make_shared<UnreachableRegisters>(),
                                                                         std::make_shared<ThisMachine>(), nullptr);
    std::shared_ptr<LocalService> local =
        std::make_shared<LocalService>(std::make_shared<PreferencesStore>(folder.path()));
    // The callback holds its own copy of the pointer to local, so the store stays alive as long as
    // the callback does.
    std::shared_ptr<AuthService::LoginTokens> tokens = std::make_shared<Oauth2Manager<AuthenticationDto>>(
        AuthenticationDto{"700000000000001", "700000000000001"},
        [local = local](const std::optional<AuthenticationDto>& login) { local->saveAuth(login); });
    BackgroundCalls calls() { return BackgroundCalls(worker, std::make_shared<QtDispatcher>(stage.window())); }
    std::shared_ptr<AuthNavigationCubit> navigation = std::make_shared<AuthNavigationCubit>(registers, local, calls());
    std::shared_ptr<UnsettledWrites> unsettled = std::make_shared<UnsettledWrites>();
    AuthCubit auth{
        navigation,
        AuthCubit::Services{nullptr, nullptr, registers, local, tokens, std::make_shared<NoHeldCarts>(), unsettled},
        calls()};
};

// A logout that waits for a sale of unknown outcome says why over the
// window; one whose steps could not reach the database is only logged.
TEST_F(AuthFailureNoticeTest, OnlyALogoutThatWaitsIsShownOverTheWindow) {
    // The language is fixed first, as the refusal is compared with its Japanese wording below.
    S::load(Locale{"ja", std::nullopt, std::nullopt});
    new AuthFailureNotice(auth, stage.window());
    stage.show();
    navigation->show(AuthNavigationState::authorized);
    local->saveAuth(tokens->current());
    // This kept write is what makes the logout wait; settle() below takes it away by the same key.
    unsettled->keep({"sale", "kept-sale", Json::object()});

    auth.logout();
    // The logout ends on a later turn, so the test runs the event loop until the count of ended
    // logouts moves; a refused logout counts as ended too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return auth.state().outcomes().logoutsEnded == 1; }, test::kPatienceMs));

    auto* dialog = stage.window()->findChild<BaseDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(stage.window()->findChildren<BaseDialog*>().size(), 1) << "one notice, one dialog";
    EXPECT_TRUE(dialog->isVisible());
    bool shown = false;
    const QString refusal = QString::fromStdString(S::current().err_unsettled_on_checkout());
    for (auto* label : dialog->findChildren<QLabel*>()) shown |= label->text() == refusal;
    EXPECT_TRUE(shown);
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("会計画面に"))) << refusal.toStdString();
    EXPECT_EQ(navigation->state().shown, AuthNavigationState::authorized) << "still logged in";
    EXPECT_TRUE(local->isAuthorized());
    test::saveOverPng(stage.window(), dialog, "auth_logout_refused_notice");
    dialog->finish(std::nullopt);
    // Counts visible dialogs and not existing ones, since a closed dialog can remain a child of
    // the window for a while.
    const auto visibleDialogs = [this] {
        int visible = 0;
        for (auto* open : stage.window()->findChildren<BaseDialog*>()) visible += open->isVisible() ? 1 : 0;
        return visible;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return visibleDialogs() == 0; }, test::kPatienceMs));

    unsettled->settle("kept-sale");
    auth.logout();
    // The count goes on from the refused logout, so this one makes it 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return auth.state().outcomes().logoutsEnded == 2; }, test::kPatienceMs));
    // A notice opens as the logout ends, as the first one did.
    EXPECT_EQ(visibleDialogs(), 0) << "a failing step is only logged";
    EXPECT_EQ(navigation->state().shown, AuthNavigationState::unAuthorized) << "the window left the login all the same";
    EXPECT_FALSE(local->isAuthorized());
}

}  // namespace
}  // namespace pos
