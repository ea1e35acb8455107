#pragma once

#include <memory>

#include "infrastructure/config/flavor.h"
#include "infrastructure/config/startup_settings.h"
#include "infrastructure/http/http_client.h"

namespace pos {

// The store server's client: the environment's base URL, its bearer token
// fixed for the process, JSON bodies, and a logging interceptor.
class StoreServerClient {
public:
    // The instance name under which start-up registers this client.
    static constexpr const char* kInstanceName = "store_server_client";

    static std::shared_ptr<HttpClient> build(const Flavor& flavor, const StartupSettings& settings);
};

}  // namespace pos
