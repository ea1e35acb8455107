#pragma once

#include <memory>

#include "application/auth/auth_cubit.h"
#include "application/auth/auth_navigation_cubit.h"
#include "application/background_calls.h"
#include "application/store_operation/app_bar_opening_process_cubit.h"
#include "design_system_widgets/app_bar/app_bar_sources.h"
#include "domain/entities/connection_state.h"
#include "platform/clock.h"
#include "platform/state_holder.h"
#include "platform/store_worker.h"

class QObject;

namespace pos {

// What the window, the splash page, the logins, the home page and the main
// menus are given: the app-wide holders, which live as long as the program,
// and what a login form makes its own holder from.
struct SessionScope {
    std::shared_ptr<AuthNavigationCubit> navigation;
    std::shared_ptr<AuthCubit> auth;
    std::shared_ptr<StateHolder<ConnectionState>> connection;  // none: no connection notices
    AuthCubit::Services authServices;                          // of the login forms' own holders
    AppBarOpeningProcessCubit::Services appBarServices;        // of the menus' and login page's bar
    AppBarSources appBar;                                      // of the other menu pages' bar
    std::shared_ptr<StoreWorker> worker;
    std::shared_ptr<const Clock> clock;  // the app bars' time

    // Database steps whose results come back to `context` on the UI thread.
    BackgroundCalls callsFor(QObject* context) const;
    // A login holder of a login dialog or page of its own; its login moves
    // the window as the app-wide one does.
    std::unique_ptr<AuthCubit> newAuthCubit(QObject* context) const;
};

}  // namespace pos
