#pragma once

#include <memory>

#include "presentation/navigator/navigator_support.h"
#include "presentation/navigator/shell_screens.h"

namespace pos {

// The section of the store opening: the opening form and the peripheral
// check list. Any other name opens the opening form.
class OpeningStoreNavigator : public NavigatorSupport {
    Q_OBJECT
public:
    explicit OpeningStoreNavigator(std::shared_ptr<const ShellScreens> screens, QWidget* parent = nullptr);

    static Navigator::RouteFactory routeFactory(std::shared_ptr<const ShellScreens> screens);
};

}  // namespace pos
