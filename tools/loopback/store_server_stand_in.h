#pragma once

#include <filesystem>
#include <string>

#include "loopback/loopback_server.h"

namespace pos::loopback {

// The store server's coupon API on a loopback server, for a demonstration:
// every coupon asked about is available and a paid sale earns no new coupon.
// Each call must carry "Authorization: Bearer TOKEN" (else 401); a body that
// is not the expected JSON is refused with 400.
//
// A store server that stalls, for the register's fault tests: while the file
// "stall-check-used" or "stall-make-coupon" is in `controls`, the answers of
// that call wait the seconds the file names (at most kMostStall), or until the
// file is removed.
class StoreServerStandIn {
public:
    static constexpr int kMostStall = 120;

    // `prefix` is the API's path on the server, as "/api/".
    StoreServerStandIn(std::string prefix, std::string apiToken, std::filesystem::path controls = {})
        : prefix_(std::move(prefix)), apiToken_(std::move(apiToken)), controls_(std::move(controls)) {}

    // Adds the routes to `server` (before it starts).
    void serveOn(LoopbackServer& server) const;

private:
    std::string prefix_;
    std::string apiToken_;  // secret
    std::filesystem::path controls_;
};

}  // namespace pos::loopback
