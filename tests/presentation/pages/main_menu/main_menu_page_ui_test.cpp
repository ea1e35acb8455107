/*
 * Runs the main menu inside the real navigation switch and checks where each tile, reset and
 * logout lead. Showing a navigation state makes the switch replace its content, and the helpers
 * wait for that content before they hand out the menu in it. An enabled tile opens a login dialog,
 * a scanned code answers it, and the result is read from the current route, the shown state and
 * the database. Since one window serves a whole test, dialogs have to be closed and pages popped
 * before the next step.
 */
#include "presentation/pages/main_menu/main_menu_page.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>

#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/dialog_button_row.h"
#include "design_system_widgets/scan_area/scan_area_widget.h"
#include "design_system_widgets/text_fields/app_text_form_field.h"
#include "design_system_widgets/text_fields/text_editing_controller.h"
#include "presentation/navigator/auth_navigator.h"
#include "presentation/navigator/main_navigator.h"
#include "presentation/navigator/navigation_switch.h"
#include "presentation/navigator/opening_store_navigator.h"
#include "presentation/navigator/placeholder_page.h"
#include "presentation/navigator/route_names.h"
#include "presentation/pages/app/app_screens.h"
#include "presentation/pages/authentication/barcode_text_field.h"
#include "presentation/pages/authentication/login_dialog.h"
#include "presentation/pages/main_menu/option_button.h"
#include "presentation/pages/shell_ui_fixture.h"

namespace pos {
namespace {

using Nav = AuthNavigationState;

class MainMenuTest : public test::ShellUiTest {
protected:
    void SetUp() override {
        ShellUiTest::SetUp();
        configureRegister();
        // The shell's real pages are laid over the placeholder set, so routes without a page of
        // their own still resolve. The switch below needs this set when it is built.
        screens = std::make_shared<const ShellScreens>(withShellPages(ShellScreens::placeholders(), scope));
        window = new NavigationSwitch(appNavigation, screens, stage.window());
        window->setGeometry(stage.window()->rect());
        stage.show();
    }

    // The menu before login, as the window shows it.
    MainMenuScreen* unAuthMenu() {
        appNavigation->show(Nav::unAuthorized);
        // The switch may replace its content later than the call to show(), and until then
        // section() can be null.
        EXPECT_TRUE(waitFor([this] { return section() != nullptr; }));
        return qobject_cast<MainMenuScreen*>(section()->navigator()->currentPage());
    }
    // The menu after login: the store is open and the check list has moved on to it.
    MainMenuScreen* authMenu() {
        // The session is opened first, so the section for logged-in users starts with a store that
        // is already open.
        openSession();
        appNavigation->show(Nav::authorized);
        // Waiting for the exact navigator type matters: when the menu before login was on screen,
        // section() is already non-null and would still give the old one.
        EXPECT_TRUE(waitFor([this] { return qobject_cast<MainNavigator*>(window->content()) != nullptr; }));
        section()->navigator()->push(routes::mainMenuPage);
        return qobject_cast<MainMenuScreen*>(section()->navigator()->currentPage());
    }
    // Looked up afresh on each call, because the content changes with the navigation state.
    // currentRoute() relies on it being non-null.
    NavigatorSupport* section() { return qobject_cast<NavigatorSupport*>(window->content()); }
    QString currentRoute() { return section()->navigator()->currentRouteName(); }

    LoginDialog* loginDialog() { return openDialog<LoginDialog>(); }
    // Logs in with `code` in the open login dialog.
    void logIn(const std::string& code) {
        LoginDialog* dialog = loginDialog();
        ASSERT_NE(dialog, nullptr);
        // A scan goes to whatever holds the focus, so a code sent before the scan area has it
        // would be lost.
        ASSERT_TRUE(waitFor([dialog] { return dialog->body()->scanArea()->holdsFocus(); }));
        scan(code);
        ASSERT_TRUE(waitFor([this] { return loginDialog() == nullptr; })) << "the dialog closes after the login";
    }

    std::shared_ptr<const ShellScreens> screens;
    NavigationSwitch* window = nullptr;
};

TEST_F(MainMenuTest, EveryEnabledOptionAndResetAskForALoginForTheirOption) {
    // What each option's login is for, by the option's number.
    const LoginPurpose purposes[] = {LoginPurpose::openingProcess, LoginPurpose::registerToSell,
                                     LoginPurpose::closingProcess, LoginPurpose::cashInspection,
                                     LoginPurpose::practice,       LoginPurpose::settings,
                                     LoginPurpose::withdrawal};
    for (const bool authorized : {false, true}) {
        SCOPED_TRACE(authorized ? "after login" : "before login");
        MainMenuScreen* menu = authorized ? authMenu() : unAuthMenu();
        ASSERT_NE(menu, nullptr);
        // The loop below and the purposes array both count on seven tiles.
        ASSERT_EQ(menu->tiles().size(), 7u);
        settleUi();
        test::savePng(stage.window(), authorized ? QStringLiteral("main_menu") : QStringLiteral("main_menu_unauth"));
        for (int number = 1; number <= 7; ++number) {
            SCOPED_TRACE(number);
            // The two menus complement each other: before login only tile 1 works, after login
            // tiles 2 to 7 do.
            const bool enabled = authorized ? number != 1 : number == 1;
            OptionButton* tile = menu->tile(number);
            EXPECT_EQ(tile->isEnabled(), enabled);
            QTest::mouseClick(tile, Qt::LeftButton);
            LoginDialog* dialog = loginDialog();
            if (!enabled) {
                EXPECT_EQ(dialog, nullptr) << "a disabled tile does nothing";
                continue;
            }
            ASSERT_NE(dialog, nullptr);
            // Tiles count from 1 and the array from 0, so tile 3 is compared with purposes[2], the
            // closing process.
            EXPECT_EQ(dialog->purpose(), purposes[number - 1]);
            // Each dialog is dismissed before the next tile. Left open, it would be found again
            // and make a disabled tile look as if it had asked for a login.
            dialog->body()->buttons()->returnButton()->click();
        }
        menu->resetButton()->click();
        LoginDialog* dialog = loginDialog();
        ASSERT_NE(dialog, nullptr) << "reset asks for a login first";
        EXPECT_EQ(dialog->purpose(), LoginPurpose::settings) << "with the settings role";
        dialog->body()->buttons()->returnButton()->click();
        settleUi();
    }
    // Opening and abandoning the dialogs must not have linked a user to the register in either
    // round.
    EXPECT_EQ(userLinks(), 0) << "nobody logged in";
}

TEST_F(MainMenuTest, AfterALoginEachOptionOpensItsPage) {
    struct Case {
        int option;
        const std::string& code;
        QString route;  // empty: the menu stays
    };
    // Option 6 is done with the manager's code, the others with the cashier's. Options 1 and 7 are
    // absent: the first is disabled after login, and the last asks a further question that has its
    // own test.
    const Case cases[] = {
        {2, test::kCashierCode, routes::checkoutPage},
        {3, test::kCashierCode, routes::closingProcessPage},
        {4, test::kCashierCode, {}},
        {5, test::kCashierCode, {}},
        {6, test::kManagerCode, routes::checkPeripheralsPage},
    };
    MainMenuScreen* menu = authMenu();
    int64_t links = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        QTest::mouseClick(menu->tile(c.option), Qt::LeftButton);
        logIn(c.code);
        settleUi();
        // The expected count goes up by one in each round, from 1 to 5. An option that reused the
        // previous login would leave it behind.
        EXPECT_EQ(userLinks(), ++links) << "each option is done under a login of its own";
        if (c.route.isEmpty()) {
            EXPECT_EQ(currentRoute(), routes::mainMenuPage);
            continue;
        }
        EXPECT_EQ(currentRoute(), c.route);
        // Popping brings back the same menu, so the tiles fetched before the loop stay valid for
        // the next case.
        section()->navigator()->pop();
        EXPECT_EQ(currentRoute(), routes::mainMenuPage);
    }
}

TEST_F(MainMenuTest, RegisterToSellReloadsTheMenuOnceTheCheckoutIsClosedOrTheLoginAbandoned) {
    MainMenuScreen* menu = authMenu();
    // Declared before the subscription and therefore destroyed after it, since the listener writes
    // into this vector by reference.
    std::vector<HomeState> seen;
    Subscription listening = menu->home().listen([&](const HomeState& s) { seen.push_back(s); });
    // One reload is exactly these two states in this order. Comparing whole vectors also catches a
    // second reload or a missing one.
    const std::vector<HomeState> reload{HomeState::loading(), HomeState::data()};

    QTest::mouseClick(menu->tile(2), Qt::LeftButton);
    loginDialog()->body()->buttons()->returnButton()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, reload) << "the login was abandoned";

    // Forgets the reload of the abandoned login, so that what follows is judged by itself.
    seen.clear();
    QTest::mouseClick(menu->tile(2), Qt::LeftButton);
    logIn(test::kCashierCode);
    settleUi();
    EXPECT_EQ(currentRoute(), routes::checkoutPage);
    EXPECT_TRUE(seen.empty()) << "not while the checkout is open";
    section()->navigator()->pop();
    // Lets events queued by the pop run before the states are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, reload);
    EXPECT_EQ(menu->bodyIndex(), 2);
}

TEST_F(MainMenuTest, WithdrawalAsksWhichAndOpensThatPage) {
    MainMenuScreen* menu = authMenu();
    // The choice is an index into the dialog's buttons; -1 stands for closing the dialog without
    // choosing, and then no page is expected.
    const struct {
        int choice;  // the dialog's buttons: enter money, then withdrawal
        const char* page;
    } cases[] = {{0, "EnterMoneyPage"}, {1, "WithdrawalPage"}, {-1, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        QTest::mouseClick(menu->tile(7), Qt::LeftButton);
        logIn(test::kCashierCode);
        ModalDialog* options = nullptr;
        // The options follow only after the login has finished. The object name is compared as
        // well, because the type alone doesn't tell which modal dialog is open.
        ASSERT_TRUE(waitFor([&] {
            options = openDialog<ModalDialog>();
            return options && options->objectName() == QStringLiteral("WithdrawalOptions");
        }));
        // Buttons are picked by their position in this list, so adding or reordering buttons in
        // the dialog changes what each choice means.
        const auto buttons = options->findChildren<CustomButton*>();
        if (c.choice < 0) {
            QTest::mouseClick(options, Qt::LeftButton, {}, QPoint(4, 4));  // beside the dialog
            QCoreApplication::processEvents();
            EXPECT_EQ(currentRoute(), routes::mainMenuPage) << "no choice leads nowhere";
            continue;
        }
        buttons.at(c.choice)->click();
        QCoreApplication::processEvents();
        // Stops here if the menu is still on top, so the pop further down can't take the menu
        // itself off the stack.
        ASSERT_NE(section()->navigator()->currentPage(), menu);
        EXPECT_EQ(section()->navigator()->currentPage()->objectName(), QString::fromLatin1(c.page));
        section()->navigator()->pop();
    }
}

TEST_F(MainMenuTest, ResetNeedsTheSettingsRoleAndThenOpensTheSetupWithNoLoginKept) {
    // The first round ends in setup mode, and authMenu() then opens a session and shows the
    // logged-in section again, so the second round starts from its own state.
    for (const bool authorized : {false, true}) {
        SCOPED_TRACE(authorized ? "after login" : "before login");
        navigationSeen.clear();
        MainMenuScreen* menu = authorized ? authMenu() : unAuthMenu();
        menu->resetButton()->click();
        LoginDialog* dialog = loginDialog();
        ASSERT_TRUE(waitFor([dialog] { return dialog->body()->scanArea()->holdsFocus(); }));
        // A cashier lacks the settings role. The dialog has to stay open with an error, and the
        // same dialog then takes the manager's code.
        scan(test::kCashierCode);
        ASSERT_TRUE(waitFor([dialog] { return dialog->body()->barcodeField()->field()->errorText().has_value(); }));
        EXPECT_EQ(dialog->body()->barcodeField()->field()->errorText(), QStringLiteral("アカウントは権限がありません"));
        settleUi();
        // Checked after settling, so a reset that was merely late would be noticed too.
        EXPECT_EQ(window->shownState(), authorized ? Nav::authorized : Nav::unAuthorized) << "nothing reset";

        // Empties the field first; otherwise the second code could be added to the rejected one.
        dialog->body()->controller()->clear();
        scan(test::kManagerCode);
        ASSERT_TRUE(waitFor([this] { return window->shownState() == Nav::setupMode; }));
        settleUi();
        EXPECT_EQ(appNavigation->state().shown, Nav::setupMode);
        // The manager's login served only to permit the reset. Neither the local store nor the
        // register's row may keep a user afterwards.
        EXPECT_FALSE(local->isAuthorized()) << "no login stays saved";
        EXPECT_TRUE(registerRow()["user_id"].is_null()) << "the session has ended";
        EXPECT_EQ(loginDialog(), nullptr);
    }
}

TEST_F(MainMenuTest, TheOpeningOptionBeforeLoginOpensTheStore) {
    MainMenuScreen* menu = unAuthMenu();
    QTest::mouseClick(menu->tile(1), Qt::LeftButton);
    ASSERT_NE(loginDialog(), nullptr);
    // The dialog must be laid out and painted before the window is grabbed for the picture.
    settleUi();
    EXPECT_TRUE(stage.window()->grab().save(test::renderedFolder(QStringLiteral("dialogs")) +
                                            QStringLiteral("/login_dialog_over_main_menu.png")));
    logIn(test::kCashierCode);
    // Success shows as a change of section: the switch now holds the navigator for opening the
    // store.
    ASSERT_TRUE(waitFor([this] { return qobject_cast<OpeningStoreNavigator*>(window->content()) != nullptr; }));
    EXPECT_EQ(userLinks(), 1);
}

TEST_F(MainMenuTest, LogoutLeavesTheMenuAfterLogin) {
    MainMenuScreen* menu = authMenu();
    // Without a saved login, the later check that none is left would pass even if logout removed
    // nothing.
    saveLogin(test::kCashierCode);
    menu->logoutButton()->click();
    ASSERT_TRUE(waitFor([this] { return window->shownState() == Nav::unAuthorized; }));
    EXPECT_FALSE(local->isAuthorized());
    // The menu is fetched again instead of using the earlier pointer, because the switch has
    // replaced its content since.
    EXPECT_NE(qobject_cast<MainMenuScreen*>(section()->navigator()->currentPage()), nullptr);
}

}  // namespace
}  // namespace pos
