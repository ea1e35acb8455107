#pragma once

#include <memory>
#include <string>

#include "application/register/local_service.h"
#include "domain/dtos/vault_env_dto.h"
#include "domain/repositories/api_vault_repository.h"
#include "domain/repositories/token_holder.h"

namespace pos {

// Loads the configuration at start-up: from the vault when it answers, else
// from the copy cached at the last start at which it did.
class LoadConfigService {
public:
    LoadConfigService(std::string username, std::string password, std::shared_ptr<ApiVaultRepository> repository)
        : username_(std::move(username)), password_(std::move(password)), repository_(std::move(repository)) {}

    // Logs in; the answer with the vault's omissions filled (empty token, lease 0, not renewable).
    VaultAuthenticationDto loadEnvConfig();
    Json getSecretKey();

    // Logs in, keeps the login, reads the secret, caches it and reads the
    // cached copy back; when any of that fails, reads the cached copy. Fails
    // only when there is no readable cached copy. Nothing is reported to the
    // cashier.
    VaultEnvDto loadConfiguration(LocalService& local, TokenHolder<VaultAuthenticationDto>& vaultTokens);

private:
    std::string username_;
    std::string password_;  // secret
    std::shared_ptr<ApiVaultRepository> repository_;
};

}  // namespace pos
