#pragma once

#include "presentation/navigator/shell_screens.h"
#include "presentation/pages/app/feature_scopes.h"

namespace pos {

// `screens` with the program's pages in place: the main menus, the login
// page, the home page, RoleScanner, StoreInformation and every feature's
// pages, each from its scope. The splash page and the withdrawal's choice stay
// as they are given, and so does the store opening's route, which has no
// screen: a placeholder page there offers the way back to the main menu and
// the logout.
ShellScreens withShellPages(ShellScreens screens, const FeatureScopes& scopes);

}  // namespace pos
