#pragma once

namespace pos {

// What a staff login is for: the main-menu option that asks for it, decided
// once where the login is asked for.
enum class LoginPurpose {
    openingProcess,
    registerToSell,
    closingProcess,
    cashInspection,
    practice,
    settings,
    withdrawal,
};

// A login for the store opening moves the window to the opening screens.
constexpr bool opensTheStore(LoginPurpose purpose) { return purpose == LoginPurpose::openingProcess; }

// Only a staff member with the settings role logs in for the settings.
constexpr bool needsSettingsRole(LoginPurpose purpose) { return purpose == LoginPurpose::settings; }

// Its name, for the debug log.
constexpr const char* describe(LoginPurpose purpose) {
    switch (purpose) {
        case LoginPurpose::openingProcess:
            return "opening process";
        case LoginPurpose::registerToSell:
            return "register to sell";
        case LoginPurpose::closingProcess:
            return "closing process";
        case LoginPurpose::cashInspection:
            return "cash inspection";
        case LoginPurpose::practice:
            return "practice";
        case LoginPurpose::settings:
            return "settings";
        case LoginPurpose::withdrawal:
            return "withdrawal";
    }
    return "unknown";
}

}  // namespace pos
