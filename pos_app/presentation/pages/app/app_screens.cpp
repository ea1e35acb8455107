#include "presentation/pages/app/app_screens.h"

#include "presentation/pages/authentication/login_page.h"
#include "presentation/pages/home/home_page.h"
#include "presentation/pages/main_menu/main_menu_page.h"
#include "presentation/pages/main_menu/role_scanner.h"
#include "presentation/pages/main_menu/store_information.h"

namespace pos {

ShellScreens withShellPages(ShellScreens screens, const AppScope& scope) {
    const ShellScreens::Withdrawal withdrawal = screens.withdrawal;
    screens.mainMenuUnAuth = [scope, withdrawal] { return new MainMenuUnAuthPage(scope, withdrawal); };
    screens.mainMenu = [scope, withdrawal] { return new MainMenuPage(scope, withdrawal); };
    screens.login = [scope](int optionNumber) { return new LoginPage(scope, optionNumber); };
    screens.home = [scope] { return new HomePage(scope); };
    screens.roleScanner = [] { return new RoleScanner; };
    screens.storeInformation = [] { return new StoreInformation; };
    return screens;
}

}  // namespace pos
