/*
 * Holds the route names as shared constants, so code that pushes a route and the factory that
 * matches it use the same text. A misspelt name would not fail but open a fallback page.
 */
#pragma once

namespace pos::routes {

// The names screens are opened by, in the section navigators' tables.
inline constexpr const char* mainMenuUnAuth = "MainMenuUnAuth";
// Must be pushed with an integer argument in the sections before and after login.
inline constexpr const char* loginPage = "LoginPage";
inline constexpr const char* openingProcessStorePage = "OpeningProcessStorePage";
// Known to two sections: the store opening, and the one after login, which starts with it.
inline constexpr const char* checkInListPage = "CheckInListPage";
inline constexpr const char* checkPeripheralsPage = "CheckPeripheralsPage";
inline constexpr const char* closingProcessPage = "ClosingProcessPage";
inline constexpr const char* homePage = "HomePage";
// PlaceholderPage also looks for this name on the stack when going back.
inline constexpr const char* mainMenuPage = "MainMenuPage";
inline constexpr const char* roleScanner = "RoleScanner";
inline constexpr const char* storeInformation = "StoreInformation";
inline constexpr const char* checkoutPage = "CheckoutPage";
inline constexpr const char* openingProcessPage = "OpeningProcessPage";
inline constexpr const char* closedStorePage = "ClosedStorePage";
inline constexpr const char* sellingReportPage = "SellingReportPage";

}  // namespace pos::routes
