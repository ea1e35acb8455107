#pragma once

#include <exception>
#include <memory>
#include <string>

#include "application/auth/auth_navigation_cubit.h"
#include "application/auth/auth_service.h"
#include "application/auth/auth_state.h"
#include "application/auth/held_cart_discarder.h"
#include "application/auth/login_purpose.h"
#include "application/auth/user_service.h"
#include "application/background_calls.h"
#include "application/kept_write_look_ups.h"
#include "application/register/local_service.h"
#include "application/register/pos_service.h"
#include "application/unsettled_writes.h"
#include "domain/dtos/user_dto.h"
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
        // The register's writes of unknown outcome (none keeps them for this
        // holder alone), and what settles them before a logout.
        std::shared_ptr<UnsettledWrites> unsettled{};
        KeptWriteLookUps keptWrites{};
    };

    AuthCubit(std::shared_ptr<AuthNavigationCubit> navigation, Services services, BackgroundCalls calls)
        : StateHolder(AuthState::unAuthorized()),
          navigation_(std::move(navigation)),
          work_(std::move(services)),
          calls_(std::move(calls)) {
        if (!work_.unsettled) work_.unsettled = std::make_shared<UnsettledWrites>();
    }

    // Start-up: makes sure the register has its row, then resumes a saved
    // login whose session is still open (authorized, with an empty user) or
    // logs out one whose session has ended. Its end is the `start` outcome
    // numbered by the starts asked; any failure, the logout's included,
    // holds its catalog message, so the caller can offer a retry; the
    // navigation is then left to the caller.
    void initializeApp();

    // A staff login for `purpose`: the store opening moves the window to the
    // opening, the settings ask for the settings role. Its end counts in
    // `loginsEnded`. Success moves the window (opening or authorized) and
    // answers the user in `loggedIn`. A failure answers none and leaves the
    // state failing with the text to show: the staff check's own message, or
    // the general error text for anything unexpected. The saved login is
    // written last, so a failed login never leaves one behind. A login asked
    // for while one is on its way does nothing: one press, one login. A
    // login whose working period is of unknown outcome is kept by the
    // register (UnsettledWrites) with its key and the user: the same user's
    // next login, from any form or after a restart, sends that key again;
    // another user's login first settles the kept one by a look-up.
    void login(const std::string& code, LoginPurpose purpose);

    // Waits for the register's writes of unknown outcome: the kept ones are
    // settled by their look-ups first; while a sale, hold or restore is kept
    // (the checkout settles those) or a look-up cannot answer, the logout is
    // refused, the cashier stays logged in, and a notice says why (the next
    // logout looks again). Otherwise it never fails towards the caller: the
    // newest held cart is thrown away when possible, the login is cleared
    // (the cached configuration stays), the session ended, and the state and
    // the window leave the login whatever the database does; a failed step is
    // only logged. Its end counts in `logoutsEnded`.
    void logout();

    // Ends the session (not waited for), clears the login and the cached
    // configuration (the whole preferences store) and opens the register
    // setup; after an operation still on its way, never under it. A logout
    // keeps the cached configuration.
    void reset();

    // Clears a failure once the staff code changes.
    void resetFailure();

private:
    struct LogoutResult {
        AuthNavigationState next = AuthNavigationState::unAuthorized;
        std::exception_ptr failure{};
        std::string refusal{};  // the notice of a logout that waits: nothing was done
    };
    struct StartResult;

    // A logout asked for waits for the kept writes; the start-up's, of a
    // session already ended, leaves them to their screens.
    static LogoutResult logoutSteps(const Services& s, bool waitsForKeptWrites);
    // The window leaves the login; `ended` is what the emitted state counts.
    void leaveLogin(const LogoutResult& result, const AuthOutcomes& ended);
    // The outcomes with the end of the start, login or logout numbered `number`.
    AuthOutcomes startEnds(int number, std::exception_ptr failure) const;
    AuthOutcomes loginEnds(int number, std::shared_ptr<const UserDto> user) const;
    AuthOutcomes logoutEnds(int number, const std::string& refusal) const;

    std::shared_ptr<AuthNavigationCubit> navigation_;
    Services work_;
    BackgroundCalls calls_;
    bool loginOnItsWay_ = false;
    // How many of each were asked for: an operation's end carries its number.
    int startsAsked_ = 0;
    int loginsAsked_ = 0;
    int logoutsAsked_ = 0;
    // Last: closed first, so no step comes back into a holder being taken apart.
    OperationQueue operations_;
};

}  // namespace pos
