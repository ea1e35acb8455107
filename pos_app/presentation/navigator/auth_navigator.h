#pragma once

#include <memory>

#include "presentation/navigator/navigator_support.h"
#include "presentation/navigator/shell_screens.h"

namespace pos {

// The section before login: the main menu before login and the login page.
// Any other name opens a blank page.
class AuthNavigator : public NavigatorSupport {
    Q_OBJECT
public:
    explicit AuthNavigator(std::shared_ptr<const ShellScreens> screens, QWidget* parent = nullptr);

    static Navigator::RouteFactory routeFactory(std::shared_ptr<const ShellScreens> screens);
};

}  // namespace pos
