#include "presentation/pages/main_menu/role_scanner.h"
#include "presentation/pages/main_menu/store_information.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include <QAbstractButton>

#include "design_system_widgets/app_bar/app_bar_content.h"
#include "design_system_widgets/buttons/base_button.h"
#include "design_system_widgets/design_system_fixture.h"
#include "design_system_widgets/text_fields/common_text_field.h"
#include "presentation/navigator/main_navigator.h"
#include "presentation/navigator/placeholder_page.h"
#include "presentation/navigator/route_names.h"
#include "presentation/navigator/shell_screens.h"

namespace pos {
namespace {

class RoleScannerTest : public test::DesignSystemTest {
protected:
    void SetUp() override {
        DesignSystemTest::SetUp();
        // The two pages under test; the routes they lead to stay placeholder pages.
        ShellScreens screens = ShellScreens::placeholders();
        screens.roleScanner = [] { return new RoleScanner; };
        screens.storeInformation = [] { return new StoreInformation; };
        section = new MainNavigator(std::make_shared<const ShellScreens>(std::move(screens)), stage.window());
        section->setGeometry(stage.window()->rect());
        stage.show();
    }
    Navigator& navigator() { return *section->navigator(); }

    test::Stage stage{QSize(1624, 824)};
    MainNavigator* section = nullptr;
};

TEST_F(RoleScannerTest, ItsButtonOpensTheOpeningFormWhichThisSectionDoesNotHave) {
    auto* page = qobject_cast<RoleScanner*>(navigator().push(routes::roleScanner));
    ASSERT_NE(page, nullptr);
    test::savePng(stage.window(), QStringLiteral("role_scanner"));
    page->staffIdButton()->click();
    EXPECT_EQ(navigator().currentRouteName(), routes::openingProcessStorePage);
    EXPECT_EQ(qobject_cast<PlaceholderPage*>(navigator().currentPage()), nullptr) << "a blank page";
}

TEST_F(RoleScannerTest, StoreInformationLeadsToTheCheckoutAndBack) {
    auto* page = qobject_cast<StoreInformation*>(navigator().push(routes::storeInformation));
    ASSERT_NE(page, nullptr);
    QCoreApplication::processEvents();
    const auto fields = page->findChildren<CommonTextField*>();
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[0]->width(), 1624 / 2) << "half the window wide";
    EXPECT_EQ(fields[1]->y() - (fields[0]->y() + fields[0]->height()), 128);
    EXPECT_EQ(page->findChild<AppBarContent*>()->homeTitle(), QStringLiteral("戻る"));
    test::savePng(stage.window(), QStringLiteral("store_information"));

    page->confirmationButton()->click();
    EXPECT_EQ(navigator().currentRouteName(), routes::checkoutPage);
    navigator().pop();
    page->findChild<AppBarContent*>()->backButton()->click();
    EXPECT_EQ(navigator().currentRouteName(), routes::checkInListPage);
}

}  // namespace
}  // namespace pos
