/*
 * Carries out the start-up, login, logout and reset of a cashier as queued operations. The first
 * three take a number when asked for, do their database steps in a worker job that holds its own
 * copy of the services, and come back through op.finish, where the state is emitted and, if the
 * end calls for it, the window moved. That number goes into the state's outcomes, so whoever asked
 * can tell that this very request is over. Start-up and logout share logoutSteps and leaveLogin,
 * while a login is guarded by a flag that lets one through at a time.
 */
#include "application/auth/auth_cubit.h"

#include <algorithm>
#include <utility>

#include "application/auth/saved_login.h"
#include "application/failure_message.h"
#include "application/sale/reserved_service.h"
#include "domain/core/failure_kind.h"
#include "domain/core/user_exceptions.h"
#include "domain/core/write_outcome_unknown_exception.h"
#include "generated/s.h"
#include "platform/debug_log.h"
#include "platform/write_key.h"

namespace pos {
namespace {

// What the staff-code field shows after a failed login. Never the code itself.
std::string loginFailureText(std::exception_ptr error) {
    std::string message;
    const auto take = [&message](const auto& e) { message = e.message; };
    // These two bring a message fit for the cashier, so it is shown as it is and not logged. What
    // gets past this point is logged before a general text is chosen.
    if (onFailureOf<NotFoundUserByBarCodeException>(error, take) ||
        onFailureOf<MessageException<AuthenticationException>>(error, take))
        return message;
    debugLog()->error("login err: {}", describeFailure(error));
    if (isFailureOf<WriteOutcomeUnknownException>(error)) return S::current().err_com_outcome_unknown();
    return failureMessage(error);
}

}  // namespace

// What the start-up job hands back to the UI loop. The user is set only for resumed and the logout
// only for loggedOut; for nothingSaved both keep their defaults.
struct AuthCubit::StartResult {
    enum class Kind { nothingSaved, resumed, loggedOut };
    Kind kind = Kind::nothingSaved;
    UserDto user{};
    LogoutResult logout{};
};

void AuthCubit::initializeApp() {
    const int number = ++startsAsked_;
    operations_.enqueue(
        "start-up",
        [this, number](const OperationQueue::Handle& op) {
            calls_.run(
                [s = work_] {
                    // The logout steps further down look up the register's row, so it is made
                    // before anything else.
                    s.registers->createIfNotExist();
                    StartResult start;
                    if (!readSavedLogin(*s.local)) return start;
                    const bool inSession = s.registers->inSession();
                    debugLog()->info("inSession: {}", inSession);
                    if (inSession) {
                        start.kind = StartResult::Kind::resumed;
                        start.user = s.auth->profile();
                    } else {
                        start.kind = StartResult::Kind::loggedOut;
                        // With false the result cannot hold a refusal, which is why the loggedOut
                        // case below looks at the failure alone.
                        start.logout = logoutSteps(s, false);
                    }
                    return start;
                },
                op.finish([this, number](const StartResult& start) {
                    switch (start.kind) {
                        case StartResult::Kind::nothingSaved:
                            emit(state().withOutcomes(startEnds(number, nullptr)));
                            break;
                        case StartResult::Kind::resumed:
                            // The window is not moved here: AuthNavigationCubit::resolveStartState
                            // makes the same check of saved login and session and shows authorized
                            // itself.
                            emit(AuthState::authorized(std::make_shared<const UserDto>(start.user), false)
                                     .withOutcomes(startEnds(number, nullptr)));
                            break;
                        case StartResult::Kind::loggedOut:
                            if (start.logout.failure) {
                                // The login is gone; where the window goes is the retry's to decide.
                                emit(AuthState::unAuthorized().withOutcomes(startEnds(number, start.logout.failure)));
                            } else {
                                leaveLogin(start.logout, startEnds(number, nullptr));
                            }
                            break;
                    }
                }),
                op.failure());
        },
        [this, number](std::exception_ptr error) { emit(state().withOutcomes(startEnds(number, std::move(error)))); });
}

void AuthCubit::login(const std::string& code, LoginPurpose purpose) {
    if (loginOnItsWay_) return;
    // Set when the login is asked for, not when it starts, so a second press is dropped even while
    // the first still waits in the queue. Both the success and the failure below must clear it, or
    // later logins would be ignored.
    loginOnItsWay_ = true;
    const int number = ++loginsAsked_;
    operations_.enqueue(
        "login",
        [this, code, purpose, number](const OperationQueue::Handle& op) {
            emit(state().copyWith({.barCode = code, .isLoading = true}));
            calls_.run(
                [s = work_, code, verifyRole = needsSettingsRole(purpose)] {
                    // Read before the steps, because recordKeptLogin may settle this write or send
                    // it again, and the handler below needs to know whether one was waiting at the
                    // start.
                    const auto kept = s.unsettled->of(AuthService::kUnsettledOpeningKind);
                    try {
                        // The order matters: a code that fails the staff check gets no token and
                        // records no working period.
                        UserDto user = s.users->verifyByCode(code, verifyRole).first;
                        const AuthenticationDto token = s.auth->login(code);
                        s.auth->recordKeptLogin(user, *s.unsettled);
                        // Last: a login that failed on the way leaves no saved login behind.
                        s.auth->saveLogin(token);
                        debugLog()->info("login: user {} logged in", user.id());
                        return user;
                    } catch (...) {
                        // The database still away: the kept login still waits, and the press says so.
                        if (kept) s.unsettled->rethrowOverKept(kept->key, std::current_exception());
                        // Reached when no login was kept or rethrowOverKept returned; the first
                        // failure then goes on unchanged.
                        throw;
                    }
                },
                op.finish([this, purpose, number](UserDto user) {
                    loginOnItsWay_ = false;
                    // The window moves before the state is emitted, so a listener told of the
                    // login's end finds it already in place.
                    navigation_->show(opensTheStore(purpose) ? AuthNavigationState::opening
                                                             : AuthNavigationState::authorized);
                    auto shared = std::make_shared<const UserDto>(std::move(user));
                    emit(AuthState::authorized(shared, true).withOutcomes(loginEnds(number, shared)));
                }),
                op.failure());
        },
        [this, code, number](std::exception_ptr error) {
            loginOnItsWay_ = false;
            // Built from the current state, so a failed try changes flags and outcomes only:
            // whoever was logged in before it still is.
            emit(
                state()
                    .copyWith(
                        {.barCode = code, .errorValue = loginFailureText(error), .isFailure = true, .isLoading = false})
                    .withOutcomes(loginEnds(number, nullptr)));
        });
}

// Static, so the worker job needs no cubit. After a possible refusal and the attempt to discard a
// cart, each clearing step has its own try, so one that fails does not hold up the next. If
// clearing the login and ending the session both throw, both are logged, the failure holds the
// first one, and the next window is still worked out.
AuthCubit::LogoutResult AuthCubit::logoutSteps(const Services& s, bool waitsForKeptWrites) {
    // A refusal returns before the held cart, the saved login or the session is touched, so the
    // cashier can simply carry on.
    if (waitsForKeptWrites) {
        try {
            s.keptWrites.settleAll(*s.unsettled);
        } catch (const UnsettledOnCheckoutError& e) {
            debugLog()->warn("logout: refused: {}", e.what());
            return LogoutResult{.refusal = S::current().err_unsettled_on_checkout()};
        } catch (...) {
            debugLog()->warn("logout: refused: {}", describeFailure(std::current_exception()));
            return LogoutResult{.refusal = S::current().err_logout_unsettled()};
        }
    }
    // A kept hold or restore is the checkout's to settle: the newest held
    // cart may be its own.
    const auto kept = s.unsettled->all();
    const bool heldCartKept = std::any_of(kept.begin(), kept.end(), [](const UnsettledWrites::Write& write) {
        return KeptWriteLookUps::touchesHeldCarts(write.kind);
    });
    // A failure in here is logged but not put in the result: a cart left behind does not make the
    // logout a failed one.
    try {
        const auto row = s.registers->getCurrent();
        if (!row) {
            debugLog()->warn("No reserved item to clear or error occurred: the register has no row");
        } else if (heldCartKept) {
            debugLog()->warn("No reserved item to clear or error occurred: a hold or restore is unsettled");
        } else if (!s.heldCarts->discardNewest(row->idRM)) {
            debugLog()->info("No reserved item to clear or error occurred: no held cart");
        }
    } catch (...) {
        debugLog()->warn("No reserved item to clear or error occurred: {}", describeFailure(std::current_exception()));
    }

    LogoutResult result;
    // For use inside a catch block only: elsewhere std::current_exception() is null and the
    // failure would be lost.
    const auto failed = [&result](const char* step) {
        debugLog()->error("logout: {} failed: {}", step, describeFailure(std::current_exception()));
        if (!result.failure) result.failure = std::current_exception();
    };
    try {
        s.loginTokens->add(std::nullopt);
    } catch (...) {
        failed("clearing the saved login");
    }
    try {
        s.registers->endSession();
    } catch (...) {
        failed("ending the session");
    }
    try {
        result.next = AuthNavigationCubit::stateWithoutLogin(*s.registers);
    } catch (...) {
        // The register was configured when it logged in: the menu before login is the way on.
        failed("reading the register's setup");
    }
    return result;
}

void AuthCubit::logout() {
    const int number = ++logoutsAsked_;
    operations_.enqueue(
        "logout",
        [this, number](const OperationQueue::Handle& op) {
            auto loggedOut = op.finish([this, number](const LogoutResult& result) {
                // A refused logout still counts as ended, but the state keeps its login and the
                // window stays put.
                if (!result.refusal.empty()) {
                    emit(state().withOutcomes(logoutEnds(number, result.refusal)));
                    return;
                }
                // A clearing step that failed has been logged already and goes no further:
                // leaveLogin reads only the next window, and the empty refusal posts no notice.
                leaveLogin(result, logoutEnds(number, {}));
            });
            calls_.run([s = work_] { return logoutSteps(s, true); }, std::move(loggedOut), op.failure());
        },
        [this, number](const std::exception_ptr& error) {
            debugLog()->error("logout: {}", describeFailure(error));
            // An operation that failed as a whole leaves the login too. The register's setup is
            // not asked here, so the window is fixed to unAuthorized.
            leaveLogin(LogoutResult{AuthNavigationState::unAuthorized, error}, logoutEnds(number, {}));
        });
}

void AuthCubit::leaveLogin(const LogoutResult& result, const AuthOutcomes& ended) {
    navigation_->show(result.next);
    // A new state, not a copy: the staff code and failure flags of the old one are dropped, and
    // only the outcomes passed in are carried over.
    emit(AuthState::unAuthorized().withOutcomes(ended));
}

// The end of operation `number` is set, not added: a failure that follows an
// end already published (a listener of it threw) counts as that same end.
AuthOutcomes AuthCubit::startEnds(int number, std::exception_ptr failure) const {
    AuthOutcomes ended = state().outcomes();
    std::string message;
    if (failure) {
        debugLog()->error("start-up of the register failed: {}", describeFailure(failure));
        message = failureMessage(failure);
    }
    // Number and message are replaced together. If start 1 fails, the outcome is 1 with its text;
    // when the retry succeeds it becomes 2 with an empty message, so the old failure does not
    // linger.
    ended.start = Outcome{static_cast<uint64_t>(number), std::move(message)};
    return ended;
}

AuthOutcomes AuthCubit::loginEnds(int number, std::shared_ptr<const UserDto> user) const {
    AuthOutcomes ended = state().outcomes();
    ended.loginsEnded = number;
    // Null after a failed login, which also removes the user that an earlier login answered.
    ended.loggedIn = std::move(user);
    return ended;
}

AuthOutcomes AuthCubit::logoutEnds(int number, const std::string& refusal) const {
    AuthOutcomes ended = state().outcomes();
    ended.logoutsEnded = number;
    if (!refusal.empty()) {
        // Counted so that the same text can be told apart when posted again: two refusals in a row
        // give 1, then 2. A logout without refusal leaves both the count and the last notice as
        // they were.
        ++ended.noticesPosted;
        ended.notice = refusal;
    }
    return ended;
}

void AuthCubit::reset() {
    operations_.enqueue("reset", [this](const OperationQueue::Handle& op) {
        // The window leaves at once; the worker clears the login behind it.
        calls_.run(
            [s = work_] {
                // Each of the three steps catches its own failure, so the session is ended even
                // when the stores could not be emptied.
                try {
                    s.loginTokens->add(std::nullopt);
                } catch (const std::exception& e) {
                    debugLog()->error("reset: clearing the saved login failed: {}", e.what());
                }
                try {
                    // Unlike a logout, a reset also lets go of the cached configuration.
                    s.local->clearAll();
                } catch (const std::exception& e) {
                    debugLog()->error("reset: emptying the preferences store failed: {}", e.what());
                }
                try {
                    s.registers->endSession();
                } catch (const std::exception& e) {
                    debugLog()->error("reset: ending the session failed: {}", e.what());
                }
            },
            op.finish([] {}), op.failure());
        // Emitted while the worker may still be clearing. The operation stays open until its
        // finish runs, so a login asked for now waits behind it. The outcomes are passed on so
        // that the counts do not start again.
        emit(AuthState::unAuthorized().withOutcomes(state().outcomes()));
        navigation_->show(AuthNavigationState::setupMode);
    });
}

void AuthCubit::resetFailure() {
    // Emits nothing unless a failure is showing, so typing a code does not publish a state per
    // key. The error text stays in the state; only the flag goes down.
    if (state().flags().isFailure) emit(state().copyWith({.isFailure = false}));
}

}  // namespace pos
