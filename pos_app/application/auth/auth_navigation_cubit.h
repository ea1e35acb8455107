#pragma once

#include <memory>
#include <utility>

#include "application/auth/auth_navigation_state.h"
#include "application/background_calls.h"
#include "application/register/local_service.h"
#include "application/register/pos_service.h"
#include "platform/operation_queue.h"
#include "platform/state_holder.h"

namespace pos {

// The one app-wide holder of what the window shows. It starts at loadConfig;
// every other state is emitted by the start-up, the login, the logout, the
// store opening and the register setup. An emission equal to the current
// state publishes nothing.
class AuthNavigationCubit : public StateHolder<AuthNavigation> {
public:
    AuthNavigationCubit(std::shared_ptr<PosService> registers, std::shared_ptr<LocalService> local,
                        BackgroundCalls calls)
        : StateHolder(AuthNavigation{}),
          registers_(std::move(registers)),
          local_(std::move(local)),
          calls_(std::move(calls)) {}

    // Chooses and shows the first real state after the splash page:
    // authorized only when a readable saved login is kept and the register is
    // in session, else stateWithoutLogin. Its end is a new `start` outcome:
    // the state chosen and shown, or the window where it was and the
    // failure's catalog message.
    void resolveStartState();

    // The store opening was saved.
    void finishOpening() { show(AuthNavigationState::authorized); }
    // The register setup was saved.
    void finishSetup() { show(AuthNavigationState::unAuthorized); }
    // Any state, by the screens that choose one.
    void show(AuthNavigationState shown) {
        AuthNavigation next = state();
        next.shown = shown;
        emit(std::move(next));
    }

    // Where the window goes when nobody is logged in; reads the database.
    static AuthNavigationState stateWithoutLogin(PosService& registers) {
        return registers.isConfigured() ? AuthNavigationState::unAuthorized : AuthNavigationState::setupMode;
    }

private:
    std::shared_ptr<PosService> registers_;
    std::shared_ptr<LocalService> local_;
    BackgroundCalls calls_;
    // Last: closed first, so no step comes back into a holder being taken apart.
    OperationQueue operations_;
};

}  // namespace pos
