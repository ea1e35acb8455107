#include "presentation/pages/app/app_screens.h"

#include "design_system_widgets/app_bar/app_bar_sources.h"
#include "presentation/navigator/placeholder_page.h"
#include "presentation/pages/authentication/login_page.h"
#include "presentation/pages/check_out/page/check_out_page.h"
#include "presentation/pages/close/closing_process_page.h"
#include "presentation/pages/closed_store/closed_store_process_page.h"
#include "presentation/pages/config_store_info/config_store_info_page.h"
#include "presentation/pages/enter_money/enter_money_page.h"
#include "presentation/pages/home/home_page.h"
#include "presentation/pages/main_menu/main_menu_page.h"
#include "presentation/pages/main_menu/role_scanner.h"
#include "presentation/pages/main_menu/store_information.h"
#include "presentation/pages/sale_report/selling_report_page.h"
#include "presentation/pages/settings/check_peripherals_page.h"
#include "presentation/pages/store_operation/check_in_list_page.h"
#include "presentation/pages/store_operation/opening_process_store_page.h"
#include "presentation/pages/withdrawal/withdrawal_page.h"

namespace pos {
namespace {

// A route whose screen is not built yet leads back to the main menu and out.
ShellScreens::Page withWaysOut(ShellScreens::Page page, const AppScope& scope) {
    if (!page || !scope.auth) return page;
    return [page = std::move(page), auth = scope.auth] {
        QWidget* made = page();
        if (auto* placeholder = qobject_cast<PlaceholderPage*>(made)) {
            placeholder->offerWaysOut([auth] { auth->logout(); });
        }
        return made;
    };
}

}  // namespace

ShellScreens withShellPages(ShellScreens screens, const AppScope& scope) {
    // Built where the scope carries what they need; a bare scope keeps the placeholders.
    if (scope.auth && scope.navigation && scope.worker) {
        screens.openingProcessStore = [scope] { return new OpeningProcessStorePage(scope); };
    }
    if (scope.worker && scope.peripherals && scope.deviceWorker) {
        screens.checkInList = [scope] { return new CheckInListPage(scope); };
    }
    if (scope.worker && scope.checkOutServices.checkOut) {
        screens.checkout = [scope] { return new CheckOutPage(scope, AppBarSources::app().clock); };
    }
    if (scope.worker && scope.peripherals && scope.deviceWorker && scope.setup) {
        screens.checkPeripherals = [scope] { return new CheckPeripheralsPage(scope); };
        if (scope.stores && scope.navigation) {
            screens.configStoreInfo = [scope] { return new ConfigStoreInfoPage(scope); };
        }
    }
    if (scope.closedStoreProcess && scope.demo.registers) {
        screens.closedStore = [scope] { return new ClosedStoreProcessPage(scope); };
    }
    if (scope.demo.reports && scope.demo.employees) {
        screens.sellingReport = [scope] {
            return new SellingReportPage(SaleReportSources{scope.demo.reports, scope.demo.employees});
        };
    }
    for (ShellScreens::Page ShellScreens::*page :
         {&ShellScreens::openingProcessStore, &ShellScreens::checkInList, &ShellScreens::checkPeripherals,
          &ShellScreens::closingProcess, &ShellScreens::checkout, &ShellScreens::openingProcess,
          &ShellScreens::closedStore, &ShellScreens::sellingReport}) {
        screens.*page = withWaysOut(std::move(screens.*page), scope);
    }
    if (scope.worker && scope.enterMoneyCustomers && scope.checkOutHistory) {
        screens.withdrawal.enterMoney = [scope] { return new EnterMoneyPage(scope); };
    }
    screens.withdrawal.enterMoney = withWaysOut(std::move(screens.withdrawal.enterMoney), scope);
    screens.withdrawal.withdrawal = [scope] { return new WithdrawalPage(scope); };

    const ShellScreens::Withdrawal withdrawal = screens.withdrawal;
    screens.mainMenuUnAuth = [scope, withdrawal] { return new MainMenuUnAuthPage(scope, withdrawal); };
    screens.mainMenu = [scope, withdrawal] { return new MainMenuPage(scope, withdrawal); };
    screens.login = [scope](int optionNumber) { return new LoginPage(scope, optionNumber); };
    screens.home = [scope] { return new HomePage(scope); };
    screens.closingProcess = [scope] { return new ClosingProcessPage(scope, AppBarSources::app().clock); };
    screens.roleScanner = [] { return new RoleScanner; };
    screens.storeInformation = [] { return new StoreInformation; };
    return screens;
}

}  // namespace pos
