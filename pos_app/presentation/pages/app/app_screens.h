#pragma once

#include "presentation/navigator/shell_screens.h"
#include "presentation/pages/app/feature_scopes.h"

namespace pos {

// `screens` with the shell's own pages in place: the main menus, the login
// page, the home page, RoleScanner and StoreInformation, and, given their
// scope's services, the pages of each feature. The others stay as
// they are given; those of them that are placeholder pages offer the way back
// to the main menu and the logout.
ShellScreens withShellPages(ShellScreens screens, const FeatureScopes& scopes);

}  // namespace pos
