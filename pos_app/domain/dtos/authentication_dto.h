#pragma once

#include <string>
#include <tuple>

#include "domain/core/record.h"

namespace pos {

// The cashier's store-server token, cached under "key_auth". In this system
// both values are the staff code that was entered, so neither is ever logged.
struct AuthenticationDto {
    std::string authTokenRM;  // required
    std::string userIdRM;     // required

    const std::string& authToken() const { return authTokenRM; }
    const std::string& accessToken() const { return authTokenRM; }
    // The record stores no refresh token; the refresh is posted with the empty text.
    std::string refreshToken() const { return {}; }
    const std::string& userId() const { return userIdRM; }
    std::string userIdText() const { return userIdRM; }

    // For log lines: says which values are present, never what they are.
    std::string describe() const;

    bool operator==(const AuthenticationDto&) const = default;

    static constexpr auto columns() {
        return std::tuple{field("authToken", &AuthenticationDto::authTokenRM),
                          field("userId", &AuthenticationDto::userIdRM)};
    }
};

}  // namespace pos
