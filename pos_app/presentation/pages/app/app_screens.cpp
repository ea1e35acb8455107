/*
 * Replaces the factories in a set of screens with ones that make the program's pages, each keeping
 * a copy of the scope its page needs. The set is taken by value, changed and returned. Most
 * assignments are independent of each other, but the main menus copy the withdrawal screens, so
 * those come first, and the store opening's factory is wrapped instead of replaced.
 */
#include "presentation/pages/app/app_screens.h"

#include <utility>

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

ShellScreens withShellPages(ShellScreens screens, const FeatureScopes& scopes) {
    // These references serve only inside this function. The lambdas below capture them by value,
    // which copies the scope referred to, so the factories stay usable after `scopes` is gone.
    const SessionScope& session = scopes.session;
    const StoreDayScope& day = scopes.storeDay;
    const SettingsScope& settings = scopes.settings;
    const CheckOutScope& checkOut = scopes.checkOut;
    screens.openingProcessStore = [day] { return new OpeningProcessStorePage(day); };
    screens.checkInList = [day] { return new CheckInListPage(day); };
    screens.checkout = [checkOut] { return new CheckOutPage(checkOut); };
    screens.checkPeripherals = [settings] { return new CheckPeripheralsPage(settings); };
    screens.configStoreInfo = [settings] { return new ConfigStoreInfoPage(settings); };
    screens.closedStore = [day] { return new ClosedStoreProcessPage(day); };
    screens.sellingReport = [day] {
        return new SellingReportPage(SaleReportSources{day.demo.reports, day.demo.employees, day.worker, day.appBar});
    };
    screens.closingProcess = [day] { return new ClosingProcessPage(day); };
    screens.withdrawal.enterMoney = [day] { return new EnterMoneyPage(day); };
    screens.withdrawal.withdrawal = [day] { return new WithdrawalPage(day); };

    // The store opening's route has no screen of its own: its placeholder
    // leads back to the main menu and out, so the register is never stranded there.
    if (ShellScreens::Page opening = std::move(screens.openingProcess)) {
        // An empty factory fails the test above and is not wrapped, so the wrapper always has
        // something to call. Capturing `auth` as a shared pointer keeps the login holder alive for
        // the logout action.
        screens.openingProcess = [opening = std::move(opening), auth = session.auth] {
            QWidget* made = opening();
            // The cast gives null for a page of another type, so a different page supplied for
            // this route is returned unchanged, without the ways out.
            if (auto* placeholder = qobject_cast<PlaceholderPage*>(made)) {
                placeholder->offerWaysOut([auth] { auth->logout(); });
            }
            return made;
        };
    }

    // Copied only after both withdrawal pages are set: taken earlier, the menus would keep the
    // pages of the set passed in. The `options` member is carried over as it was given.
    const ShellScreens::Withdrawal withdrawal = screens.withdrawal;
    screens.mainMenuUnAuth = [session, withdrawal] { return new MainMenuUnAuthPage(session, withdrawal); };
    screens.mainMenu = [session, withdrawal] { return new MainMenuPage(session, withdrawal); };
    screens.login = [session](int optionNumber) { return new LoginPage(session, optionNumber); };
    screens.home = [session] { return new HomePage(session); };
    screens.roleScanner = [session] { return new RoleScanner(session); };
    screens.storeInformation = [session] { return new StoreInformation(session); };
    return screens;
}

}  // namespace pos
