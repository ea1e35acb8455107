/*
 * Tests the login page as pushed onto a MainNavigator that fills the fixture's stage window. The
 * number passed with the route becomes the page's option: pressing the sign-in button must leave
 * the page and the user links alone, while a login run through the page's own auth object moves
 * the navigator as that option asks. The second test waits for the login to end before it reads
 * the route, the depth and the captured log.
 */
#include "presentation/pages/authentication/login_page.h"

#include <gtest/gtest.h>

#include <QAbstractButton>

#include "presentation/navigator/main_navigator.h"
#include "presentation/navigator/route_names.h"
#include "presentation/pages/app/app_screens.h"
#include "presentation/pages/shell_ui_fixture.h"
#include "support/log_capture.h"

namespace pos {
namespace {

class LoginPageTest : public test::ShellUiTest {
protected:
    void SetUp() override {
        ShellUiTest::SetUp();
        configureRegister();
        section = new MainNavigator(
            std::make_shared<const ShellScreens>(withShellPages(ShellScreens::placeholders(), scope)), stage.window());
        section->setGeometry(stage.window()->rect());
        stage.show();
    }
    Navigator& navigator() { return *section->navigator(); }

    MainNavigator* section = nullptr;
};

TEST_F(LoginPageTest, ItsSignInButtonStartsNoLogin) {
    auto* page = qobject_cast<LoginPage*>(navigator().push(routes::loginPage, 2));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->optionNumber(), 2);
    settleUi();
    test::savePng(stage.window(), QStringLiteral("login_page"));
    page->signInButton()->click();
    settleUi();
    EXPECT_EQ(navigator().currentPage(), page);
    EXPECT_EQ(userLinks(), 0);
}

TEST_F(LoginPageTest, AfterItsLoginThePageMovesOnByItsOption) {
    struct Case {
        int option;
        QString route;  // where the navigator stands afterwards
        int depth;
        const char* logLine;
    };
    // Each case pops back to the root before its push, so the depths compare: 2 is the login page
    // or its replacement on the root, 3 a page above the login page.
    const Case cases[] = {
        {2, routes::checkoutPage, 2, nullptr},     // in place of the login page
        {3, routes::closedStorePage, 3, nullptr},  // above it
        {4, routes::loginPage, 2, "Cash Inspection "}, {5, routes::loginPage, 2, "Practice"},
        {6, routes::loginPage, 2, "Setting"},          {7, routes::loginPage, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        while (navigator().canPop()) navigator().pop();
        // Started before the push and made anew for each option, so a line logged for one option
        // cannot satisfy another.
        test::LogCapture log;
        auto* page = qobject_cast<LoginPage*>(navigator().push(routes::loginPage, c.option));
        ASSERT_NE(page, nullptr);
        // The page may be gone once its login has ended: the end is heard, not read afterwards.
        bool done = false;
        // `before` is copied ahead of login(), so only a login that ends afterwards sets `done`.
        const Subscription ended =
            page->auth().listen([&done, before = page->auth().state().outcomes().loginsEnded](const AuthState& s) {
                done |= s.outcomes().loginsEnded > before;
            });
        page->auth().login(test::kCashierCode, LoginPurpose::registerToSell);
        ASSERT_TRUE(waitFor([&] { return done; }));
        EXPECT_EQ(navigator().currentRouteName(), c.route);
        EXPECT_EQ(navigator().depth(), c.depth);
        if (c.logLine) {
            EXPECT_NE(log.text().find(c.logLine), std::string::npos);
        }
        settleUi();
    }
}

}  // namespace
}  // namespace pos
