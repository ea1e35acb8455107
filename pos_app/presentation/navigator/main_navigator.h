#pragma once

#include <memory>

#include "presentation/navigator/navigator_support.h"
#include "presentation/navigator/shell_screens.h"

namespace pos {

// The section after login, starting at the peripheral check list. Any name
// outside its table opens a blank page.
class MainNavigator : public NavigatorSupport {
    Q_OBJECT
public:
    explicit MainNavigator(std::shared_ptr<const ShellScreens> screens, QWidget* parent = nullptr);

    static Navigator::RouteFactory routeFactory(std::shared_ptr<const ShellScreens> screens);
};

}  // namespace pos
