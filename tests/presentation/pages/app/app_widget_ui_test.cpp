/*
 * Takes the application's top widget through start-up and checks what the window shows afterwards.
 * HeldStartup keeps the completion callback until the test answers it, so the splash phase can be
 * examined before anything opens. build() creates the widget and waits for that callback;
 * started() answers with success and waits for the NavigationSwitch, and content() and
 * sectionRoute() may be called only after that. The factories handed over in Params count the
 * scopes made and collect failure texts, which shows when the scope is made and that a failure is
 * passed on. Later connection changes come from the fixture's monitor.
 */
#include "presentation/pages/app/app_widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QLabel>
#include <QTimer>

#include "design_system_widgets/dialogs/error_dialog.h"
#include "generated/s.h"
#include "presentation/navigator/auth_navigator.h"
#include "presentation/navigator/main_navigator.h"
#include "presentation/navigator/navigation_switch.h"
#include "presentation/navigator/route_names.h"
#include "presentation/pages/app/app_screens.h"
#include "presentation/pages/config_store_info/config_store_info_page.h"
#include "presentation/pages/main_menu/main_menu_page.h"
#include "presentation/pages/shell_ui_fixture.h"
#include "presentation/pages/splash/splash_page.h"

namespace pos {
namespace {

using Nav = AuthNavigationState;

// The start-up sequence, answered when the test says so.
class HeldStartup : public AppStartup {
public:
    void run(Done done) override {
        ++runs;
        pending = std::move(done);
    }
    // Needs a callback stored by run() first, and uses it up.
    void answer(std::optional<std::string> failure) {
        auto done = std::move(pending);
        // A moved-from callback has no defined value, so it is cleared by hand. build() waits for
        // `pending` to be set, and one HeldStartup serves all cases of a test, so a leftover would
        // end the next wait too early. Clearing before the call also keeps a callback that a
        // nested run() might store.
        pending = nullptr;
        done(std::move(failure));
    }
    Done pending;
    int runs = 0;
};

class AppWidgetTest : public test::ShellUiTest {
protected:
    AppWidget* build() {
        AppWidget::Params params;
        params.startup = startup;
        // Hands out the fixture's own scope, so a test can read the login that the window works
        // with through scope.session.auth.
        params.makeScope = [this] {
            ++scopesMade;
            return scope;
        };
        params.makeScreens = [](const FeatureScopes& s) { return withShellPages(ShellScreens::placeholders(), s); };
        params.startupFailed = [this](const std::string& failure) { failures.push_back(failure); };
        app = new AppWidget(std::move(params), stage.window());
        app->setGeometry(stage.window()->rect());
        app->show();
        stage.show();
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(waitFor([this] { return startup->pending != nullptr; })) << "start-up runs once the splash shows";
        return app;
    }

    // Start-up succeeds; the window reaches its first real content.
    void started() {
        startup->answer(std::nullopt);
        ASSERT_TRUE(waitFor([this] { return app->navigationSwitch() != nullptr; }));
        settleUi();
    }

    QWidget* content() { return app->navigationSwitch()->content(); }
    // Empty for content that is not a section, such as the setup page.
    QString sectionRoute() {
        auto* section = qobject_cast<NavigatorSupport*>(content());
        return section ? section->navigator()->currentRouteName() : QString();
    }

    std::shared_ptr<HeldStartup> startup = std::make_shared<HeldStartup>();
    AppWidget* app = nullptr;
    int scopesMade = 0;
    std::vector<std::string> failures;
};

TEST_F(AppWidgetTest, TheSplashPageRunsStartUpAndOpensTheFirstStateOfTheRegister) {
    struct Case {
        const char* name;
        bool configured;
        bool savedLogin;
        bool inSession;
        Nav first;
        QString shown;  // the section's route, or the setup page's name
    };
    // The last two rows differ only in the session: the same saved login opens the check list
    // while the session is open, and is dropped in favour of the menu when it is closed.
    const Case cases[] = {
        {"a new machine", false, false, false, Nav::setupMode, "ConfigStoreInfoPage"},
        {"a configured register", true, false, false, Nav::unAuthorized, routes::mainMenuUnAuth},
        {"a saved login, session open", true, true, true, Nav::authorized, routes::checkInListPage},
        {"a saved login, session closed", true, true, false, Nav::unAuthorized, routes::mainMenuUnAuth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database and one local store, so the register row and the saved
        // login of the case before are removed first.
        changeRegisterRow("DELETE FROM pos");
        local->saveAuth(std::nullopt);
        renewAuth();
        if (c.configured) configureRegister();
        if (c.savedLogin) saveLogin(test::kCashierCode);
        if (c.inSession) openSession();
        // Cleared after the preparations, so that back() below speaks of this start-up alone.
        navigationSeen.clear();
        scopesMade = 0;

        build();
        ASSERT_NE(app->splash(), nullptr);
        if (!c.configured) test::savePng(stage.window(), QStringLiteral("splash_page"));
        EXPECT_EQ(scopesMade, 0) << "the holders are made after start-up";
        started();
        EXPECT_EQ(scopesMade, 1);
        EXPECT_EQ(app->navigationSwitch()->shownState(), c.first);
        EXPECT_EQ(navigationSeen.back(), c.first);
        const bool setup = qobject_cast<ConfigStoreInfoPage*>(content()) != nullptr;
        // The setup page has no route to ask for, so the page's type stands in for it.
        EXPECT_EQ(setup ? QStringLiteral("ConfigStoreInfoPage") : sectionRoute(), c.shown);
        EXPECT_EQ(count("pos"), 1) << "the register's row exists afterwards";
        EXPECT_EQ(scope.session.auth->state().isAuthorized(), c.inSession);
        if (c.inSession) {
            EXPECT_EQ(scope.session.auth->state().user()->idRM, std::nullopt) << "a restored user is empty";
        }
        // Compared with the session and not with savedLogin: in the last row a login was saved,
        // yet none may be left.
        EXPECT_EQ(local->isAuthorized(), c.inSession) << "a closed session's login is gone";
        // processEvents() does not carry out deleteLater(), so the pending deletions are delivered
        // by hand before the splash page is asked for.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(app->splash(), nullptr) << "the splash page is gone";
        if (c.first == Nav::unAuthorized && !c.savedLogin) test::savePng(stage.window(), QStringLiteral("app_menu"));
        // The widget goes first, so the reset of the state opens nothing in it and the next case
        // starts from loadConfig.
        delete app;
        appNavigation->show(Nav::loadConfig);
    }
}

TEST_F(AppWidgetTest, AFailedStartUpIsTheProgramsToReportAndOpensNothing) {
    build();
    startup->answer("データベースに接続できません");
    // Gives queued work a chance to run, so that the checks for nothing opened are not made too
    // early.
    QCoreApplication::processEvents();
    EXPECT_EQ(failures, std::vector<std::string>{"データベースに接続できません"});
    EXPECT_EQ(app->navigationSwitch(), nullptr);
    EXPECT_EQ(scopesMade, 0);
    EXPECT_EQ(startup->runs, 1);
    EXPECT_EQ(count("pos"), 0) << "no register row without start-up";
}

TEST_F(AppWidgetTest, ADatabaseFailureOfTheFirstStepOffersARetryUntilItWorks) {
    configureRegister();
    // With the table renamed, statements on `pos` fail while the connection itself still works.
    // The rename is undone further down to let the retry succeed.
    exec("ALTER TABLE pos RENAME TO pos_away");
    build();
    startup->answer(std::nullopt);
    ErrorDialog* dialog = nullptr;
    // The condition also assigns `dialog`, and it allows for a splash page that is already gone.
    ASSERT_TRUE(waitFor([&] { return (dialog = app->splash() ? app->splash()->errorDialog() : nullptr) != nullptr; }));
    EXPECT_FALSE(dialog->barrierDismissible());
    EXPECT_EQ(dialog->errorText(), QString::fromStdString(S::current().err_com_007()))
        << "the catalog's message for a database failure, never the statement's text";
    test::saveOverPng(stage.window(), dialog, QStringLiteral("splash_page_error"));
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(dialog->hasEnded()) << "a tap outside does not close it";

    dialog->retry();
    // Both waits are needed in this order: a wait for idle alone could pass on the status from
    // before the retry.
    ASSERT_TRUE(waitFor([&] { return dialog->status() == ErrorDialogStatus::loading; }));
    ASSERT_TRUE(waitFor([&] { return dialog->status() == ErrorDialogStatus::idle; }));
    EXPECT_FALSE(dialog->hasEnded()) << "still failing";
    EXPECT_EQ(app->navigationSwitch(), nullptr);

    exec("ALTER TABLE pos_away RENAME TO pos");
    // A retry that works may delete the dialog, so from here on it is watched through a QPointer,
    // which turns null by itself; the raw pointer must not be used after the wait.
    QPointer<ErrorDialog> open(dialog);
    dialog->retry();
    ASSERT_TRUE(waitFor([&] { return app->navigationSwitch() != nullptr; }));
    settleUi();
    EXPECT_TRUE(open.isNull() || open->hasEnded());
    EXPECT_EQ(app->navigationSwitch()->shownState(), Nav::unAuthorized);
    EXPECT_EQ(startup->runs, 1) << "a retry does not run start-up again";
}

TEST_F(AppWidgetTest, ConnectionChangesAreAnnouncedOnlyWhenTheyChange) {
    configureRegister();
    build();
    started();
    EXPECT_EQ(app->connectionNotice(), nullptr) << "nothing while the register stays online";

    // The notice is read straight after the change without a wait, so the widget has to react
    // within the call.
    monitor->change({ConnectivityKind::none});
    QLabel* offline = app->connectionNotice();
    ASSERT_NE(offline, nullptr);
    EXPECT_EQ(offline->text(), QStringLiteral("オフラインに戻りました"));
    const QImage picture = test::savePng(stage.window(), QStringLiteral("app_offline_notice")).toImage();
    // Reads the painted picture four pixels in from the bottom left corner, so the notice must
    // really cover that corner in its colour; at a height of 824 that is y = 820.
    EXPECT_EQ(picture.pixelColor(4, stage.window()->height() - 4), QColor(0xDC, 0x33, 0x3C));

    monitor->change({ConnectivityKind::ethernet});
    QLabel* online = app->connectionNotice();
    ASSERT_NE(online, nullptr);
    EXPECT_EQ(online->text(), QStringLiteral("オンラインに戻りました"));
    EXPECT_EQ(online->palette().color(QPalette::Window), QColor(0xDC, 0xA2, 0x3A));

    monitor->change({ConnectivityKind::wifi});
    // Comparing the pointers shows that the label was not replaced: ethernet to wifi is a change
    // of kind, but the register was online before and after.
    EXPECT_EQ(app->connectionNotice(), online) << "a repeated online event shows nothing";
}

}  // namespace
}  // namespace pos
