/*
 * Turns route names into pages for the section before login, through a closure the nested
 * navigator calls on each push by name.
 */
#include "presentation/navigator/auth_navigator.h"

#include "platform/debug_log.h"
#include "presentation/navigator/route_arguments.h"
#include "presentation/navigator/route_names.h"

namespace pos {

AuthNavigator::AuthNavigator(std::shared_ptr<const ShellScreens> screens, QWidget* parent)
    : NavigatorSupport(routes::mainMenuUnAuth, routeFactory(std::move(screens)), parent) {}

Navigator::RouteFactory AuthNavigator::routeFactory(std::shared_ptr<const ShellScreens> screens) {
    // The closure shares ownership of the screens, so they last as long as the navigator that
    // keeps it.
    return [screens](const RouteSettings& settings) -> QWidget* {
        debugLog()->debug("auth_navigator {}", settings.name.toStdString());
        if (settings.name == routes::mainMenuUnAuth) return screens->mainMenuUnAuth();
        // A bad argument throws here, before a login page is made.
        if (settings.name == routes::loginPage) return screens->login(requireOptionNumber(settings));
        return new QWidget;
    };
}

}  // namespace pos
