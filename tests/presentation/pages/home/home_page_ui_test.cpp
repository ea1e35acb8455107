/*
 * Checks the home page's drawer, which offers login without a user and a greeting with logout once
 * there is one. Each test builds the page on the shared stage window and presses the drawer's
 * buttons, then compares the page with the navigation state and the saved login. The second test
 * repeats this for a fresh login and for one restored at start-up.
 */
#include "presentation/pages/home/home_page.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include "presentation/pages/shell_ui_fixture.h"

namespace pos {
namespace {

using Nav = AuthNavigationState;

class HomePageTest : public test::ShellUiTest {
protected:
    void SetUp() override {
        ShellUiTest::SetUp();
        configureRegister();
    }

    // Called again for each case after the previous page was deleted; it overwrites the pointer
    // without deleting anything itself.
    HomePage* build() {
        page = new HomePage(scope.session, stage.window());
        page->setGeometry(stage.window()->rect());
        page->show();
        stage.show();
        return page;
    }

    HomePage* page = nullptr;
};

TEST_F(HomePageTest, WithoutAUserTheDrawerOffersTheLoginMenu) {
    build();
    EXPECT_EQ(page->bodyIndex(), 2) << "data: an empty body";
    QTest::mouseClick(page->menuButton(), Qt::LeftButton);
    ASSERT_TRUE(page->drawerOpen());
    EXPECT_TRUE(page->drawer()->loginButton()->isVisible());
    EXPECT_FALSE(page->drawer()->logoutButton()->isVisible());
    test::savePng(stage.window(), QStringLiteral("home_page_drawer"));

    page->drawer()->loginButton()->click();
    EXPECT_EQ(appNavigation->state().shown, Nav::unAuthorized);

    // The point must lie outside the open drawer, or the click would land on the drawer's own
    // widgets.
    QWidget* beside = page->childAt(QPoint(1000, 400));
    ASSERT_NE(beside, nullptr);
    QTest::mouseClick(beside, Qt::LeftButton);
    EXPECT_FALSE(page->drawerOpen()) << "a tap beside the drawer closes it";
    test::savePng(stage.window(), QStringLiteral("home_page"));
}

TEST_F(HomePageTest, WithAUserTheDrawerGreetsThemAndLogsOut) {
    struct Case {
        const char* name;
        bool restored;  // the login was restored at start-up: its user has no values
        QString greeting;
    };
    // The greeting is a fixed prefix plus the user's name. A restored user has no name, so "Helu "
    // keeps its trailing space.
    const Case cases[] = {
        {"a login", false, QStringLiteral("Helu レジ係")},
        {"a restored session", true, QStringLiteral("Helu ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renewAuth();
        // Taken after renewAuth(), so that the reference belongs to the login state this round
        // works with.
        AuthCubit& cubit = *scope.session.auth;
        if (c.restored) {
            // The saved login and the open session must exist before initializeApp() runs, because
            // that is what it restores from.
            saveLogin(test::kCashierCode);
            openSession();
            cubit.initializeApp();
            ASSERT_TRUE(waitFor([&] { return cubit.state().outcomes().start.serial == 1; }));
            EXPECT_FALSE(cubit.state().outcomes().start.failed()) << cubit.state().outcomes().start.failure;
        } else {
            cubit.login(test::kCashierCode, LoginPurpose::registerToSell);
            ASSERT_TRUE(waitFor([&] { return cubit.state().outcomes().loginsEnded == 1; }));
        }
        ASSERT_TRUE(scope.session.auth->state().isAuthorized());

        build();
        page->openDrawer();
        EXPECT_EQ(page->drawer()->greeting()->text(), c.greeting);
        EXPECT_TRUE(page->drawer()->logoutButton()->isVisible());
        EXPECT_FALSE(page->drawer()->loginButton()->isVisible());
        if (!c.restored) test::savePng(stage.window(), QStringLiteral("home_page_drawer_user"));

        page->drawer()->logoutButton()->click();
        // Logging out ends asynchronously, so the drawer and the saved login are checked only once
        // the state has changed.
        ASSERT_TRUE(waitFor([this] { return !scope.session.auth->state().isAuthorized(); }));
        EXPECT_TRUE(page->drawer()->loginButton()->isVisible()) << "the drawer follows the login";
        EXPECT_EQ(appNavigation->state().shown, Nav::unAuthorized);
        EXPECT_FALSE(local->isAuthorized());
        // Removes the page from the stage window before the next round builds its own over the
        // same area.
        delete page;
    }
}

}  // namespace
}  // namespace pos
