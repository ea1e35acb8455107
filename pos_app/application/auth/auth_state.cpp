/*
 * Reads, copies and prints a login state held as a variant, whose alternatives each carry their
 * own set of flags.
 */
#include "application/auth/auth_state.h"

#include "platform/debug_log.h"

namespace pos {
namespace {

std::string flag(bool value) { return value ? "true" : "false"; }
std::string text(const std::optional<std::string>& value) { return value ? *value : "null"; }
std::string secret(const std::optional<std::string>& value) { return value ? maskSecret(*value) : "null"; }

}  // namespace

const AuthState::Flags& AuthState::flags() const {
    // The return type is spelled out because a plain lambda would return a copy, leaving a
    // reference to a dead temporary. The result lives only as long as this state.
    return std::visit([](const auto& variant) -> const Flags& { return variant.flags; }, value_);
}

// Null has two meanings here: nobody is authorized, or the authorized state holds no user.
std::shared_ptr<const UserDto> AuthState::user() const {
    const auto* authorized = std::get_if<Authorized>(&value_);
    return authorized ? authorized->user : nullptr;
}

// A change left empty means "keep", so this can replace a staff code or error text but not remove
// one. The variant's alternative and its user stay the same.
AuthState AuthState::copyWith(const Changes& changes) const {
    AuthState copy = *this;
    std::visit(
        [&changes](auto& variant) {
            Flags& flags = variant.flags;
            if (changes.barCode) flags.barCode = changes.barCode;
            if (changes.errorValue) flags.errorValue = changes.errorValue;
            if (changes.isFailure) flags.isFailure = *changes.isFailure;
            if (changes.isLoading) flags.isLoading = *changes.isLoading;
        },
        copy.value_);
    return copy;
}

// The staff code passes through maskSecret, as this text may end up in a log.
std::string AuthState::describe() const {
    const Flags& f = flags();
    const std::string rest = ", isProgress: " + flag(f.isProgress) + ", next: " + flag(f.next) +
                             ", isLoading: " + flag(f.isLoading) + ", isNotRole3: " + flag(f.isNotRole3) +
                             ", errorValue: " + text(f.errorValue) + ")";
    if (const auto* authorized = std::get_if<Authorized>(&value_)) {
        const std::string user = authorized->user ? "UserEntity(" + authorized->user->toString() + ")" : "null";
        return "AuthState.authorized(user: " + user + ", barCode: " + secret(f.barCode) +
               ", isFailure: " + flag(f.isFailure) + rest;
    }
    return "AuthState.unAuthorized(isFailure: " + flag(f.isFailure) + ", barCode: " + secret(f.barCode) + rest;
}

}  // namespace pos
