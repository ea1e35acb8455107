/*
 * Pushes the role scanner and store information pages onto a section navigator and follows their
 * buttons to the routes they open. The fixture gives both pages one scope, whose app bar reads a
 * store of a known name, and fills that scope before a page can be built from it. Each test pushes
 * a route, casts the result to the expected page, clicks, and then asks the navigator which route
 * is current.
 */
#include "presentation/pages/main_menu/role_scanner.h"
#include "presentation/pages/main_menu/store_information.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <utility>

#include <QAbstractButton>
#include <QTest>

#include "design_system_widgets/app_bar/app_bar_content.h"
#include "design_system_widgets/app_bar/default_trailing.h"
#include "design_system_widgets/buttons/base_button.h"
#include "design_system_widgets/design_system_fixture.h"
#include "design_system_widgets/text_fields/common_text_field.h"
#include "presentation/navigator/main_navigator.h"
#include "presentation/navigator/placeholder_page.h"
#include "presentation/navigator/route_names.h"
#include "presentation/navigator/shell_screens.h"
#include "presentation/pages/app/session_scope.h"
#include "support/manual_clock.h"
#include "support/one_store.h"
#include "support/patience.h"

namespace pos {
namespace {

class RoleScannerTest : public test::DesignSystemTest {
protected:
    void SetUp() override {
        DesignSystemTest::SetUp();
        // The two pages under test; the routes they lead to stay placeholder pages.
        scope.appBar = test::appBarOver(store, std::make_shared<ManualClock>(morning));
        ShellScreens screens = ShellScreens::placeholders();
        // These builders run only when a page is wanted, so they read the scope as it stands then,
        // and the fixture has to outlive the navigator.
        screens.roleScanner = [this] { return new RoleScanner(scope); };
        screens.storeInformation = [this] { return new StoreInformation(scope); };
        // The window is the parent and deletes the navigator; section only points to it.
        section = new MainNavigator(std::make_shared<const ShellScreens>(std::move(screens)), stage.window());
        section->setGeometry(stage.window()->rect());
        stage.show();
    }
    Navigator& navigator() { return *section->navigator(); }

    // The app bar's store line, once its name has come.
    static bool named(QWidget* page) {
        // The page must already hold an AppBarContent. Trailing content of another type gives
        // false at once, while the right type is polled with the event loop running, so a name
        // that arrives later still counts.
        auto* trailing = qobject_cast<DefaultTrailing*>(page->findChild<AppBarContent*>()->trailing());
        return trailing && QTest::qWaitFor([&] { return trailing->storeLine() == "渋谷店"; }, test::kPatienceMs);
    }

    // 2024-03-04 09:05 in Tokyo.
    const TimePoint morning = std::chrono::sys_days{std::chrono::March / 4 / 2024} + std::chrono::minutes(5);
    std::shared_ptr<test::OneStore> store = std::make_shared<test::OneStore>("渋谷店");
    SessionScope scope;
    test::Stage stage{QSize(1624, 824)};
    MainNavigator* section = nullptr;
};

TEST_F(RoleScannerTest, ItsButtonOpensTheOpeningFormWhichThisSectionDoesNotHave) {
    auto* page = qobject_cast<RoleScanner*>(navigator().push(routes::roleScanner));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(named(page)) << "the bar reads the store of the page's scope";
    test::savePng(stage.window(), QStringLiteral("role_scanner"));
    page->staffIdButton()->click();
    EXPECT_EQ(navigator().currentRouteName(), routes::openingProcessStorePage);
    // The cast is null for any page type but the placeholder, so this says what was not built, not
    // what was.
    EXPECT_EQ(qobject_cast<PlaceholderPage*>(navigator().currentPage()), nullptr) << "a blank page";
}

TEST_F(RoleScannerTest, StoreInformationLeadsToTheCheckoutAndBack) {
    auto* page = qobject_cast<StoreInformation*>(navigator().push(routes::storeInformation));
    ASSERT_NE(page, nullptr);
    // Pending layout events must run first, or the sizes below would be read too early.
    QCoreApplication::processEvents();
    const auto fields = page->findChildren<CommonTextField*>();
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[0]->width(), 1624 / 2) << "half the window wide";
    EXPECT_EQ(fields[1]->y() - (fields[0]->y() + fields[0]->height()), 128);
    EXPECT_EQ(page->findChild<AppBarContent*>()->homeTitle(), QStringLiteral("戻る"));
    EXPECT_TRUE(named(page));
    test::savePng(stage.window(), QStringLiteral("store_information"));

    page->confirmationButton()->click();
    EXPECT_EQ(navigator().currentRouteName(), routes::checkoutPage);
    // The store page stayed under the checkout, so the pointer is still good for the click on its
    // back button.
    navigator().pop();
    page->findChild<AppBarContent*>()->backButton()->click();
    EXPECT_EQ(navigator().currentRouteName(), routes::checkInListPage);
}

}  // namespace
}  // namespace pos
