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
ShellScreens::Page withWaysOut(ShellScreens::Page page, const SessionScope& session) {
    if (!page || !session.auth) return page;
    return [page = std::move(page), auth = session.auth] {
        QWidget* made = page();
        if (auto* placeholder = qobject_cast<PlaceholderPage*>(made)) {
            placeholder->offerWaysOut([auth] { auth->logout(); });
        }
        return made;
    };
}

}  // namespace

ShellScreens withShellPages(ShellScreens screens, const FeatureScopes& scopes) {
    const SessionScope& session = scopes.session;
    const StoreDayScope& day = scopes.storeDay;
    const SettingsScope& settings = scopes.settings;
    const CheckOutScope& checkOut = scopes.checkOut;
    // Built where the scope carries what they need; a bare scope keeps the placeholders.
    if (day.auth && day.navigation && day.worker) {
        screens.openingProcessStore = [day] { return new OpeningProcessStorePage(day); };
    }
    if (day.worker && day.peripherals && day.deviceWorker) {
        screens.checkInList = [day] { return new CheckInListPage(day); };
    }
    if (checkOut.worker && checkOut.checkOutServices.checkOut) {
        screens.checkout = [checkOut] { return new CheckOutPage(checkOut, AppBarSources::app().clock); };
    }
    if (settings.worker && settings.peripherals && settings.deviceWorker && settings.setup) {
        screens.checkPeripherals = [settings] { return new CheckPeripheralsPage(settings); };
        if (settings.stores && settings.navigation) {
            screens.configStoreInfo = [settings] { return new ConfigStoreInfoPage(settings); };
        }
    }
    if (day.closedStoreProcess && day.demo.registers) {
        screens.closedStore = [day] { return new ClosedStoreProcessPage(day); };
    }
    if (day.demo.reports && day.demo.employees) {
        screens.sellingReport = [day] {
            return new SellingReportPage(SaleReportSources{day.demo.reports, day.demo.employees});
        };
    }
    for (ShellScreens::Page ShellScreens::*page :
         {&ShellScreens::openingProcessStore, &ShellScreens::checkInList, &ShellScreens::checkPeripherals,
          &ShellScreens::closingProcess, &ShellScreens::checkout, &ShellScreens::openingProcess,
          &ShellScreens::closedStore, &ShellScreens::sellingReport}) {
        screens.*page = withWaysOut(std::move(screens.*page), session);
    }
    if (day.worker && day.enterMoneyCustomers && day.checkOutHistory) {
        screens.withdrawal.enterMoney = [day] { return new EnterMoneyPage(day); };
    }
    screens.withdrawal.enterMoney = withWaysOut(std::move(screens.withdrawal.enterMoney), session);
    screens.withdrawal.withdrawal = [day] { return new WithdrawalPage(day); };

    const ShellScreens::Withdrawal withdrawal = screens.withdrawal;
    screens.mainMenuUnAuth = [session, withdrawal] { return new MainMenuUnAuthPage(session, withdrawal); };
    screens.mainMenu = [session, withdrawal] { return new MainMenuPage(session, withdrawal); };
    screens.login = [session](int optionNumber) { return new LoginPage(session, optionNumber); };
    screens.home = [session] { return new HomePage(session); };
    screens.closingProcess = [day] { return new ClosingProcessPage(day, AppBarSources::app().clock); };
    screens.roleScanner = [] { return new RoleScanner; };
    screens.storeInformation = [] { return new StoreInformation; };
    return screens;
}

}  // namespace pos
