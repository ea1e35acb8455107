#pragma once

#include <memory>

#include "infrastructure/config/flavor.h"
#include "infrastructure/config/startup_settings.h"
#include "infrastructure/http/http_client.h"

namespace pos {

class ServiceRegistry;

// The API part of start-up, in order: the vault client and its token
// holder, the configuration (vault or cached copy), the `.env` file and the
// active environment's settings, the store-server API client with the login
// token holder, the client certificate, and the store-server client. The
// preferences store and LocalService must be registered first. Opening the
// database with the returned settings is the caller's next step. Any failure
// ends start-up, except the vault's, which falls back to the cached copy.
class ApiInitializer {
public:
    ApiInitializer(ServiceRegistry& registry, StartupSettings settings)
        : registry_(registry), settings_(std::move(settings)) {}

    Flavor initializeApi();

    // The first step alone: the vault client and its token holder are
    // registered, and so is the configuration (VaultEnvEntity).
    void initializeVault();

    // The steps after it: the `.env` file and the active environment's
    // settings (registered as Flavor), the API client, the client
    // certificate and the store-server client.
    Flavor initializeEnvironment();

    // The API client carrying the login token interceptor (registered nowhere).
    std::shared_ptr<HttpClient> apiClient() const { return apiClient_; }

private:
    void initializeApiClient(const Flavor& flavor);

    ServiceRegistry& registry_;
    StartupSettings settings_;
    std::shared_ptr<HttpClient> apiClient_;
};

}  // namespace pos
