#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "application/auth/auth_navigation_cubit.h"
#include "application/auth/auth_service.h"
#include "application/auth/auth_state.h"
#include "application/auth/held_cart_discarder.h"
#include "application/auth/login_purpose.h"
#include "application/auth/user_service.h"
#include "application/background_calls.h"
#include "application/register/local_service.h"
#include "application/register/pos_service.h"
#include "domain/dtos/user_dto.h"
#include "platform/listeners.h"
#include "platform/operation_queue.h"
#include "platform/state_holder.h"

namespace pos {

// Who is logged in at this register: the start-up restore, the staff login,
// the logout and the reset. One instance serves the whole window; each login
// form has a private one, whose login still moves the window.
//
// Its operations run one at a time, in the order they are asked for; every
// database step runs on the store worker and states are emitted on the UI
// loop when the steps come back.
class AuthCubit : public StateHolder<AuthState> {
public:
    // What the store worker's jobs use. No holder of the UI among them, so a
    // job is never the last owner of one (nor of the worker itself).
    struct Services {
        std::shared_ptr<AuthService> auth;
        std::shared_ptr<UserService> users;
        std::shared_ptr<PosService> registers;
        std::shared_ptr<LocalService> local;
        std::shared_ptr<AuthService::LoginTokens> loginTokens;
        std::shared_ptr<HeldCartDiscarder> heldCarts;
    };

    using Done = std::function<void()>;
    using Failed = std::function<void(std::exception_ptr)>;
    using LoggedIn = std::function<void(std::optional<UserDto>)>;

    AuthCubit(std::shared_ptr<AuthNavigationCubit> navigation, Services services, BackgroundCalls calls)
        : StateHolder(AuthState::unAuthorized()),
          navigation_(std::move(navigation)),
          work_(std::move(services)),
          calls_(std::move(calls)) {}

    // Start-up: makes sure the register has its row, then resumes a saved
    // login whose session is still open (authorized, with an empty user) or
    // logs out one whose session has ended. Any failure, the logout's
    // included, reaches `onFailure`, so the caller can offer a retry; the
    // navigation is then left to the caller.
    void initializeApp(const Done& onDone, const Failed& onFailure);

    // A staff login for `purpose`: the store opening moves the window to the
    // opening, the settings ask for the settings role. Success moves the
    // window (opening or authorized) and answers the user. A failure answers
    // none and leaves the state failing with the text to show: the staff
    // check's own message, or the general error text for anything unexpected.
    // The saved login is written last, so a failed login never leaves one
    // behind. A login asked for while one is on its way answers none at once
    // and does nothing: one press, one login.
    void login(const std::string& code, LoginPurpose purpose, const LoggedIn& onDone = {});

    // Never fails towards the caller: the newest held cart is thrown away when
    // possible, the login is cleared (the cached configuration stays), the
    // session ended, and the state and the window leave the login whatever
    // the database does. A failed step is logged and announced to the
    // failure listeners.
    void logout(const Done& onDone = {});

    // Ends the session (not waited for), clears the login and the cached
    // configuration (the whole preferences store) and opens the register
    // setup; after an operation still on its way, never under it. A logout
    // keeps the cached configuration.
    void reset();

    // Clears a failure once the staff code changes.
    void resetFailure();

    // Texts to show for failures that no form displays (a logout's).
    Subscription listenFailureNotices(std::function<void(const std::string&)> listener) {
        return notices_.add(std::move(listener));
    }

private:
    struct LogoutResult {
        AuthNavigationState next = AuthNavigationState::unAuthorized;
        std::exception_ptr failure{};
    };
    struct StartResult;

    static LogoutResult logoutSteps(const Services& s);
    void leaveLogin(const LogoutResult& result);
    void announceFailure();

    std::shared_ptr<AuthNavigationCubit> navigation_;
    Services work_;
    BackgroundCalls calls_;
    Listeners<std::string> notices_;
    bool loginOnItsWay_ = false;
    // Last: closed first, so no step comes back into a holder being taken apart.
    OperationQueue operations_;
};

}  // namespace pos
