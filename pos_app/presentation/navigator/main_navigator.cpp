/*
 * Resolves route names to pages for the section after login. Screens that need no argument sit in
 * a table of member pointers; login and the check list are matched after it, and an unknown name
 * gives an empty widget.
 */
#include "presentation/navigator/main_navigator.h"

#include <utility>

#include "presentation/navigator/route_arguments.h"
#include "presentation/navigator/route_names.h"

namespace pos {

MainNavigator::MainNavigator(std::shared_ptr<const ShellScreens> screens, QWidget* parent)
    : NavigatorSupport(routes::checkInListPage, routeFactory(std::move(screens)), parent) {}

Navigator::RouteFactory MainNavigator::routeFactory(std::shared_ptr<const ShellScreens> screens) {
    // In the order the names are compared; the first match wins.
    using Page = ShellScreens::Page ShellScreens::*;
    // Static, so it is built once and outlives every closure that reads it; the closure below
    // therefore captures the screens alone.
    static const std::pair<const char*, Page> table[] = {
        {routes::checkPeripheralsPage, &ShellScreens::checkPeripherals},
        {routes::closingProcessPage, &ShellScreens::closingProcess},
        {routes::homePage, &ShellScreens::home},
        {routes::mainMenuPage, &ShellScreens::mainMenu},
        {routes::roleScanner, &ShellScreens::roleScanner},
        {routes::storeInformation, &ShellScreens::storeInformation},
        {routes::checkoutPage, &ShellScreens::checkout},
        {routes::openingProcessPage, &ShellScreens::openingProcess},
        {routes::closedStorePage, &ShellScreens::closedStore},
        {routes::sellingReportPage, &ShellScreens::sellingReport},
    };
    return [screens](const RouteSettings& settings) -> QWidget* {
        for (const auto& [name, page] : table) {
            // The pointer picks the member out of this closure's own screens, which is then called
            // to make the page.
            if (settings.name == name) return ((*screens).*page)();
        }
        // Kept out of the table because it takes an argument, which must be checked first.
        if (settings.name == routes::loginPage) return screens->login(requireOptionNumber(settings));
        if (settings.name == routes::checkInListPage) return screens->checkInList();
        return new QWidget;
    };
}

}  // namespace pos
