#pragma once

#include <exception>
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

// What the app-wide navigation holder publishes: the window's state and how
// the start-up's choice of the first real state went.
struct AuthNavigation {
    AuthNavigationState shown = AuthNavigationState::loadConfig;
    // How many choices of the first real state have ended: each end is a new
    // value, published once, even when the window stays where it was.
    int startsEnded = 0;
    // Why the last of them failed; null when it chose.
    std::exception_ptr startFailure;

    bool operator==(const AuthNavigation&) const = default;
};

}  // namespace pos
