/*
 * Puts the window into a navigation state, lands on a placeholder page, presses one of its two
 * buttons and checks which menu the register ends on. SetUp builds one NavigationSwitch over the
 * fixture's navigation, and the cases of the loop move that same window on through reach(). The
 * content of the window is a section, whose navigator holds the stack of routes; section(),
 * navigator() and placeholder() walk that chain afresh on each call, so they follow a section that
 * has been replaced. Some cases end with a logout, so the loop opens a session and saves a login
 * again before each one.
 */
#include "presentation/navigator/placeholder_page.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "design_system_widgets/buttons/custom_button.h"
#include "presentation/navigator/main_navigator.h"
#include "presentation/navigator/navigation_switch.h"
#include "presentation/navigator/opening_store_navigator.h"
#include "presentation/navigator/route_names.h"
#include "presentation/pages/app/app_screens.h"
#include "presentation/pages/main_menu/main_menu_page.h"
#include "presentation/pages/shell_ui_fixture.h"

namespace pos {
namespace {

using Nav = AuthNavigationState;

// A route without its screen: the window over a store's database with a
// cashier logged in, and the placeholder page that the route shows; every
// other route has its page.
class PlaceholderPageTest : public test::ShellUiTest {
protected:
    void SetUp() override {
        ShellUiTest::SetUp();
        configureRegister();
        openSession();
        saveLogin(test::kCashierCode);
        ShellScreens shown = withShellPages(ShellScreens::placeholders(), scope);
        // The sections' first pages have their screens now; stand-ins keep
        // their places so both sections still start on a placeholder here.
        const auto standIn = [auth = scope.session.auth](const char* route) {
            // The route and the auth handle are captured by value, so the builder can run after
            // SetUp() has returned and its locals are gone.
            return [auth, route]() -> QWidget* {
                auto* page = new PlaceholderPage(QString::fromLatin1(route));
                page->offerWaysOut([auth] { auth->logout(); });
                return page;
            };
        };
        shown.openingProcessStore = standIn(routes::openingProcessStorePage);
        shown.checkInList = standIn(routes::checkInListPage);
        // Both replacements must be made before this line, since the screens are shared as const
        // from here on.
        screens = std::make_shared<const ShellScreens>(std::move(shown));
        window = new NavigationSwitch(appNavigation, screens, stage.window());
        window->setGeometry(stage.window()->rect());
        stage.show();
    }

    // Null while the content is not a section. navigator() dereferences it unchecked, so call that
    // only after reach() has seen a section.
    NavigatorSupport* section() { return qobject_cast<NavigatorSupport*>(window->content()); }
    Navigator& navigator() { return *section()->navigator(); }
    PlaceholderPage* placeholder() { return qobject_cast<PlaceholderPage*>(navigator().currentPage()); }

    // Shows `state`; `then` pushes what the cashier opened from there.
    void reach(Nav state, const std::function<void(Navigator&)>& then) {
        // Waits for the section as well as the state, because `then` needs a navigator. On a
        // timeout the ASSERT returns from here before `then` runs.
        appNavigation->show(state);
        ASSERT_TRUE(waitFor([&] { return window->shownState() == state && section() != nullptr; }));
        if (then) then(navigator());
    }

    std::shared_ptr<const ShellScreens> screens;
    NavigationSwitch* window = nullptr;
};

TEST_F(PlaceholderPageTest, LeadsBackToTheMainMenuOrLogsOut) {
    // The menu takes the place of the section's first page and the route goes on top, so the stack
    // is two deep: menu, then route. Either button has to bring that down to one.
    const auto fromTheMenu = [](const char* route) {
        return [route](Navigator& navigator) {
            navigator.pushReplacement(routes::mainMenuPage);
            navigator.push(route);
        };
    };
    // An empty `opened` stays on the section's first page. From authorized, the main menu button
    // keeps the login; from opening, both buttons end in unAuthorized.
    const struct {
        const char* name;
        Nav state;
        std::function<void(Navigator&)> opened;
        bool logout;        // the button pressed: logout, else main menu
        Nav after;          // the window's state afterwards
        const char* route;  // the section's route afterwards
    } cases[] = {
        {"check list, main menu", Nav::authorized, {}, false, Nav::authorized, routes::mainMenuPage},
        // The one route of the program without a screen of its own.
        {"store opening route from the menu, main menu", Nav::authorized, fromTheMenu(routes::openingProcessPage),
         false, Nav::authorized, routes::mainMenuPage},
        {"store opening route from the menu, logout", Nav::authorized, fromTheMenu(routes::openingProcessPage), true,
         Nav::unAuthorized, routes::mainMenuUnAuth},
        {"store opening, main menu", Nav::opening, {}, false, Nav::unAuthorized, routes::mainMenuUnAuth},
        {"store opening, logout", Nav::opening, {}, true, Nav::unAuthorized, routes::mainMenuUnAuth},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openSession();
        saveLogin(test::kCashierCode);
        reach(c.state, c.opened);
        PlaceholderPage* page = placeholder();
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->mainMenuButton(), nullptr);
        ASSERT_NE(page->logoutButton(), nullptr);
        EXPECT_EQ(page->mainMenuButton()->params().label, QStringLiteral("メインメニュー"));
        EXPECT_EQ(page->logoutButton()->params().label, QStringLiteral("ログアウト"));
        if (c.logout) test::savePng(stage.window(), QStringLiteral("placeholder_page"));

        QTest::mouseClick(c.logout ? page->logoutButton() : page->mainMenuButton(), Qt::LeftButton);
        // Where the state stays authorized this wait passes at once, so settleUi() is what gives
        // the page change time to finish before the route is read.
        ASSERT_TRUE(waitFor([&] { return window->shownState() == c.after; }));
        settleUi();
        EXPECT_EQ(appNavigation->state().shown, c.after);
        EXPECT_EQ(navigator().currentRouteName(), QString::fromLatin1(c.route));
        EXPECT_EQ(navigator().depth(), 1) << "the menu alone: nothing to go back to";
        EXPECT_NE(qobject_cast<MainMenuScreen*>(navigator().currentPage()), nullptr) << "a menu is shown";
        EXPECT_EQ(local->isAuthorized(), c.after == Nav::authorized) << "logging out ends the login";
        if (c.after == Nav::unAuthorized) {
            EXPECT_TRUE(registerRow()["user_id"].is_null()) << "the session has ended";
        }
    }
}

}  // namespace
}  // namespace pos
