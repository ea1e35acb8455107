#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "domain/core/record.h"

namespace pos {

// The vault's user-password login answer (its "auth" object), cached under
// "vault_key_auth".
struct VaultAuthenticationDto {
    std::optional<std::string> clientTokenRM;
    std::optional<int64_t> leaseDurationRM;
    std::optional<bool> renewableRM;

    const std::optional<std::string>& clientToken() const { return clientTokenRM; }
    const std::optional<int64_t>& leaseDuration() const { return leaseDurationRM; }
    const std::optional<bool>& renewable() const { return renewableRM; }

    std::string accessToken() const { return clientTokenRM.value_or(""); }
    std::string refreshToken() const { return {}; }
    int64_t userId() const { return -1; }
    std::string userIdText() const { return std::to_string(userId()); }

    // The login with the vault's omissions filled: empty token, lease 0, not renewable.
    VaultAuthenticationDto withDefaults() const {
        return VaultAuthenticationDto{clientTokenRM.value_or(""), leaseDurationRM.value_or(0),
                                      renewableRM.value_or(false)};
    }

    // For log lines: the lease and renewal flag, never the token.
    std::string describe() const;

    bool operator==(const VaultAuthenticationDto&) const = default;

    static constexpr auto columns() {
        return std::tuple{field("client_token", &VaultAuthenticationDto::clientTokenRM),
                          field("lease_duration", &VaultAuthenticationDto::leaseDurationRM),
                          field("renewable", &VaultAuthenticationDto::renewableRM)};
    }
};

}  // namespace pos
