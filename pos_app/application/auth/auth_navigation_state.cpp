/*
 * Turns a window state into its log text, so setupMode becomes "AuthNavigationState.setupMode()".
 */
#include "application/auth/auth_navigation_state.h"

namespace pos {

std::string describe(AuthNavigationState state) {
    // The switch has no default: a value outside the enumerators keeps this empty name and prints
    // as "AuthNavigationState.()" instead of failing.
    const char* name = "";
    switch (state) {
        case AuthNavigationState::loadConfig:
            name = "loadConfig";
            break;
        case AuthNavigationState::setupMode:
            name = "setupMode";
            break;
        case AuthNavigationState::unAuthorized:
            name = "unAuthorized";
            break;
        case AuthNavigationState::opening:
            name = "opening";
            break;
        case AuthNavigationState::authorized:
            name = "authorized";
            break;
    }
    return std::string("AuthNavigationState.") + name + "()";
}

}  // namespace pos
