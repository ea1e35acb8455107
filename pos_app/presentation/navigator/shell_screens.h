#pragma once

#include <functional>
#include <optional>

#include <QWidget>

#include "presentation/pages/withdrawal/withdrawal_option.h"

namespace pos {

// The screens the window and its section navigators show, each made when its
// state is entered or its route pushed. The program fills in the screens it
// has; the others stay placeholder pages that name their route.
struct ShellScreens {
    using Page = std::function<QWidget*()>;
    // The login page reads the option number it was opened for.
    using LoginPage = std::function<QWidget*(int optionNumber)>;

    // The window's own contents.
    Page splash;           // while the configuration loads
    Page configStoreInfo;  // the register setup

    // Before login.
    Page mainMenuUnAuth;
    LoginPage login;

    // During the store opening.
    Page openingProcessStore;
    Page checkInList;

    // After login.
    Page checkPeripherals;
    Page closingProcess;
    Page home;
    Page mainMenu;
    Page roleScanner;
    Page storeInformation;
    Page checkout;
    Page openingProcess;
    Page closedStore;
    Page sellingReport;

    // Option 7 of the main menu: the choice, then one of two pages pushed
    // without a route name.
    struct Withdrawal {
        using Done = std::function<void(std::optional<WithdrawalOption>)>;
        // Opens the choice over the window of `context`; none when dismissed.
        std::function<void(QWidget* context, Done done)> options;
        Page enterMoney;
        Page withdrawal;
    };
    Withdrawal withdrawal;

    // Every screen a placeholder page.
    static ShellScreens placeholders();
};

}  // namespace pos
