#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <variant>

#include "application/outcome.h"
#include "domain/dtos/user_dto.h"

namespace pos {

// How the login holder's operations ended. Each end counts, so an end equal
// to the one before is still a new state, heard once: a listener acts on the
// counts it has not seen yet.
struct AuthOutcomes {
    // Start-up restores that ended (the serial), and the catalog message of
    // the last one when it failed.
    Outcome start{};
    // Logins that ran to their end, and the user the last one answered; null
    // when it was refused or failed.
    int loginsEnded = 0;
    std::shared_ptr<const UserDto> loggedIn{};  // compared by identity
    // Logouts that ended; each one leaves the login, a failing step or not.
    int logoutsEnded = 0;
    // Refusals that no form shows (a logout's that waits for a write of
    // unknown outcome), and the text of the last one.
    int noticesPosted = 0;
    std::string notice{};

    bool operator==(const AuthOutcomes&) const = default;
};

// The login state of one login form or of the whole window, with how its
// operations ended.
class AuthState {
public:
    // What both variants carry.
    struct Flags {
        std::optional<std::string> barCode{};  // the staff code of the last attempt: a credential
        bool isFailure = false;                // the last attempt failed
        bool isProgress = false;
        bool next = false;  // a login succeeded in this holder
        bool isLoading = false;
        bool isNotRole3 = false;
        std::optional<std::string> errorValue{};  // shown under the staff-code field while failing

        bool operator==(const Flags&) const = default;
    };
    struct UnAuthorized {
        Flags flags{};
        bool operator==(const UnAuthorized&) const = default;
    };
    struct Authorized {
        std::shared_ptr<const UserDto> user{};  // compared by identity
        Flags flags{};
        bool operator==(const Authorized&) const = default;
    };

    // What a copy changes; an absent member keeps its value.
    struct Changes {
        std::optional<std::string> barCode{};
        std::optional<std::string> errorValue{};
        std::optional<bool> isFailure{};
        std::optional<bool> isLoading{};
    };

    // Nobody logged in, every flag false, no texts.
    AuthState() : value_(UnAuthorized{}) {}
    static AuthState unAuthorized() { return AuthState(); }
    static AuthState authorized(std::shared_ptr<const UserDto> user, bool next) {
        Flags flags;
        flags.next = next;
        return AuthState(Authorized{std::move(user), flags});
    }

    bool isAuthorized() const { return std::holds_alternative<Authorized>(value_); }
    const Flags& flags() const;
    // The user of an authorized state; null otherwise (or when it has none).
    std::shared_ptr<const UserDto> user() const;

    // Keeps the variant, the user, `next` and the outcomes.
    AuthState copyWith(const Changes& changes) const;

    const AuthOutcomes& outcomes() const { return outcomes_; }
    // The same login state with `outcomes` in place of its own.
    AuthState withOutcomes(AuthOutcomes outcomes) const {
        AuthState copy = *this;
        copy.outcomes_ = std::move(outcomes);
        return copy;
    }

    // "AuthState.unAuthorized(isFailure: false, barCode: null, ...)", the
    // fields in their variant's order. The staff code is masked; the outcomes
    // are not listed.
    std::string describe() const;

    bool operator==(const AuthState&) const = default;

private:
    explicit AuthState(std::variant<UnAuthorized, Authorized> value) : value_(std::move(value)) {}

    std::variant<UnAuthorized, Authorized> value_;
    AuthOutcomes outcomes_{};
};

inline std::ostream& operator<<(std::ostream& out, const AuthState& state) { return out << state.describe(); }

}  // namespace pos
