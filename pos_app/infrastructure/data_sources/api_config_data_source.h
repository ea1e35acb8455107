#pragma once

#include <memory>
#include <string>

#include "domain/core/json.h"
#include "domain/dtos/vault_authentication_dto.h"
#include "infrastructure/http/http_client.h"

namespace pos {

// The configuration vault's HTTP API (version 1): user-password login and the
// application's key/value secret.
class ApiConfigDataSource {
public:
    static constexpr const char* kSecretPath = "secret/tovix/data/tovix_pos";

    explicit ApiConfigDataSource(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    VaultAuthenticationDto loginVault(const std::string& username, const std::string& password);
    // Exactly the keys of the configuration record; fails when the secret lacks one.
    Json getSecretKey();

private:
    std::shared_ptr<HttpClient> client_;
};

}  // namespace pos
