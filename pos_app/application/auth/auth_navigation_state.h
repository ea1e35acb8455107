#pragma once

#include <ostream>
#include <string>

#include "application/outcome.h"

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
    // The choices of the first real state that have ended (the serial): each
    // end is a new value, published once, even when the window stays where it
    // was; the catalog message of the last one when it failed.
    Outcome start;

    bool operator==(const AuthNavigation&) const = default;
};

}  // namespace pos
