#pragma once

#include <string>

#include "loopback/loopback_server.h"

namespace pos::loopback {

// The store server's coupon API on a loopback server, for a demonstration:
// every coupon asked about is available and a paid sale earns no new coupon.
// Each call must carry "Authorization: Bearer TOKEN" (else 401); a body that
// is not the expected JSON is refused with 400.
class StoreServerStandIn {
public:
    // `prefix` is the API's path on the server, as "/api/".
    StoreServerStandIn(std::string prefix, std::string apiToken)
        : prefix_(std::move(prefix)), apiToken_(std::move(apiToken)) {}

    // Adds the routes to `server` (before it starts).
    void serveOn(LoopbackServer& server) const;

private:
    std::string prefix_;
    std::string apiToken_;  // secret
};

}  // namespace pos::loopback
