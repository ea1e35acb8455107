/*
 * Resolves routes for the store opening, where only the check list is matched by name and
 * everything else falls back to the opening form.
 */
#include "presentation/navigator/opening_store_navigator.h"

#include "presentation/navigator/route_names.h"

namespace pos {

OpeningStoreNavigator::OpeningStoreNavigator(std::shared_ptr<const ShellScreens> screens, QWidget* parent)
    : NavigatorSupport(routes::openingProcessStorePage, routeFactory(std::move(screens)), parent) {}

Navigator::RouteFactory OpeningStoreNavigator::routeFactory(std::shared_ptr<const ShellScreens> screens) {
    return [screens](const RouteSettings& settings) -> QWidget* {
        if (settings.name == routes::checkInListPage) return screens->checkInList();
        // The initial route also arrives here, by fallback and not by a match.
        return screens->openingProcessStore();
    };
}

}  // namespace pos
