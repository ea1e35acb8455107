#pragma once

#include <functional>

#include <QWidget>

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

    // Every screen a placeholder page.
    static ShellScreens placeholders();
};

}  // namespace pos
