#pragma once

#include <filesystem>
#include <mutex>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "loopback/loopback_server.h"

namespace pos::loopback {

// A configuration vault on a loopback server, as much of one as the register
// uses: a user-password login that answers a client token, and one key/value
// secret read with that token in "X-Vault-Token". A wrong password is
// refused with 400, a missing or unknown token with 403, as the vault does.
//
// A vault that is slow to answer, for the register's start-up tests: while the
// file "stall-login" is in `controls`, the login's answer waits the seconds
// the file names (at most kMostStall), or until the file is removed; the
// connection itself is taken at once.
class VaultStandIn {
public:
    static constexpr int kMostStall = 120;

    struct Account {
        std::string username;
        std::string password;  // secret
    };

    // `loginPath` and `secretPath` are the register's paths below "/v1/"
    // ("auth/userpass/login/NAME", the secret's "MOUNT/data/PATH").
    VaultStandIn(Account account, std::string loginPath, std::string secretPath, nlohmann::json secret,
                 std::filesystem::path controls = {}, int leaseSeconds = 3600)
        : account_(std::move(account)),
          loginPath_(std::move(loginPath)),
          secretPath_(std::move(secretPath)),
          secret_(std::move(secret)),
          controls_(std::move(controls)),
          leaseSeconds_(leaseSeconds) {}

    // Adds the vault's routes to `server` (before it starts).
    void serveOn(LoopbackServer& server);

private:
    bool knows(const std::string& token) const;

    Account account_;
    std::string loginPath_;
    std::string secretPath_;
    nlohmann::json secret_;
    std::filesystem::path controls_;
    int leaseSeconds_;
    mutable std::mutex mutex_;
    std::set<std::string> tokens_;
};

// A random text of `bytes` random bytes in hex, for tokens and passwords.
std::string randomHex(std::size_t bytes);

}  // namespace pos::loopback
