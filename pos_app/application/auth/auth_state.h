#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <variant>

#include "domain/dtos/user_dto.h"

namespace pos {

// The login state of one login form or of the whole window.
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

    // Keeps the variant, the user and `next`.
    AuthState copyWith(const Changes& changes) const;

    // "AuthState.unAuthorized(isFailure: false, barCode: null, ...)", the
    // fields in their variant's order. The staff code is masked.
    std::string describe() const;

    bool operator==(const AuthState&) const = default;

private:
    explicit AuthState(std::variant<UnAuthorized, Authorized> value) : value_(std::move(value)) {}

    std::variant<UnAuthorized, Authorized> value_;
};

inline std::ostream& operator<<(std::ostream& out, const AuthState& state) { return out << state.describe(); }

}  // namespace pos
