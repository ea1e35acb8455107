/*
 * Builds a set of screen factories whose pages only show a route or page name, while the
 * withdrawal choice opens the real dialog. No widget exists until a factory is called, so a caller
 * can take this set and overwrite single members with real pages first.
 */
#include "presentation/navigator/shell_screens.h"

#include "presentation/navigator/placeholder_page.h"
#include "presentation/navigator/route_names.h"
#include "presentation/pages/withdrawal/withdrawal_options.h"

namespace pos {
namespace {

// The lambda keeps the pointer and not the text, so `name` must outlive every copy of the factory,
// as a string literal does. Each call makes a new page without a parent, which the caller has to
// place.
ShellScreens::Page placeholder(const char* name) {
    return [name] { return new PlaceholderPage(QString::fromUtf8(name)); };
}

}  // namespace

ShellScreens ShellScreens::placeholders() {
    ShellScreens screens;
    screens.splash = placeholder("SplashPage");
    screens.configStoreInfo = placeholder("ConfigStoreInfoPage");
    screens.mainMenuUnAuth = placeholder(routes::mainMenuUnAuth);
    screens.login = [](int optionNumber) { return new PlaceholderPage(routes::loginPage, optionNumber); };
    screens.openingProcessStore = placeholder(routes::openingProcessStorePage);
    screens.checkInList = placeholder(routes::checkInListPage);
    screens.checkPeripherals = placeholder(routes::checkPeripheralsPage);
    screens.closingProcess = placeholder(routes::closingProcessPage);
    screens.home = placeholder(routes::homePage);
    screens.mainMenu = placeholder(routes::mainMenuPage);
    screens.roleScanner = placeholder(routes::roleScanner);
    screens.storeInformation = placeholder(routes::storeInformation);
    screens.checkout = placeholder(routes::checkoutPage);
    screens.openingProcess = placeholder(routes::openingProcessPage);
    screens.closedStore = placeholder(routes::closedStorePage);
    screens.sellingReport = placeholder(routes::sellingReportPage);
    // The dialog itself: it needs no services.
    screens.withdrawal.options = [](QWidget* context, Withdrawal::Done done) {
        WithdrawalOptions::open(context, std::move(done));
    };
    screens.withdrawal.enterMoney = placeholder("EnterMoneyPage");
    screens.withdrawal.withdrawal = placeholder("WithdrawalPage");
    return screens;
}

}  // namespace pos
