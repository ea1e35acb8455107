#pragma once

#include "presentation/navigator/shell_screens.h"
#include "presentation/pages/app/app_scope.h"

namespace pos {

// `screens` with the shell's own pages in place: the main menus, the login
// page, the home page, RoleScanner and StoreInformation, and, given the
// scope's services, the opening page and the check-in list. The others stay as
// they are given; those of them that are placeholder pages offer the way back
// to the main menu and the logout.
ShellScreens withShellPages(ShellScreens screens, const AppScope& scope);

}  // namespace pos
