#pragma once

#include <exception>
#include <functional>
#include <memory>

#include "application/auth/auth_navigation_state.h"
#include "application/background_calls.h"
#include "application/register/local_service.h"
#include "application/register/pos_service.h"
#include "platform/state_holder.h"

namespace pos {

// The one app-wide holder of what the window shows. It starts at loadConfig;
// every other state is emitted by the start-up, the login, the logout, the
// store opening and the register setup. An emission equal to the current
// state publishes nothing.
class AuthNavigationCubit : public StateHolder<AuthNavigationState> {
public:
    using OnState = std::function<void(AuthNavigationState)>;
    using OnError = std::function<void(std::exception_ptr)>;

    AuthNavigationCubit(std::shared_ptr<PosService> registers, std::shared_ptr<LocalService> local,
                        BackgroundCalls calls)
        : StateHolder(AuthNavigationState::loadConfig),
          registers_(std::move(registers)),
          local_(std::move(local)),
          calls_(std::move(calls)) {}

    // unAuthorized for a configured register, else setupMode. Emits nothing:
    // the caller emits the answer. A failed query reaches `onError`.
    void initialize(OnState onState, OnError onError);

    // The first real state after the splash page: authorized only when a
    // readable saved login is kept and the register is in session, else the
    // answer of `initialize`. Emits nothing.
    void resolveStartState(OnState onState, OnError onError);

    // The store opening was saved.
    void finishOpening() { show(AuthNavigationState::authorized); }
    // The register setup was saved.
    void finishSetup() { show(AuthNavigationState::unAuthorized); }
    // Any state, by the screens that choose one.
    void show(AuthNavigationState state) { emit(state); }

    // Where the window goes when nobody is logged in; reads the database.
    static AuthNavigationState stateWithoutLogin(PosService& registers) {
        return registers.isConfigured() ? AuthNavigationState::unAuthorized : AuthNavigationState::setupMode;
    }

private:
    std::shared_ptr<PosService> registers_;
    std::shared_ptr<LocalService> local_;
    BackgroundCalls calls_;
};

}  // namespace pos
