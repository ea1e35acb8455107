#pragma once

#include <ostream>
#include <string>

namespace pos {

// What fills the window: the splash page while the configuration loads, the
// register setup, or one of the three section navigators (before login,
// during the store opening, after login).
enum class AuthNavigationState { loadConfig, setupMode, unAuthorized, opening, authorized };

// The text form of log lines: "AuthNavigationState.loadConfig()".
std::string describe(AuthNavigationState state);

inline std::ostream& operator<<(std::ostream& out, AuthNavigationState state) { return out << describe(state); }

}  // namespace pos
