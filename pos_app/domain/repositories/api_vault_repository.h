#pragma once

#include <map>
#include <optional>
#include <string>

#include "domain/dtos/vault_authentication_dto.h"

namespace pos {

// The configuration vault: its user-password login and the application's secret.
class ApiVaultRepository {
public:
    virtual ~ApiVaultRepository() = default;
    virtual VaultAuthenticationDto loginVault(const std::string& username, const std::string& password) = 0;
    // The secret as a map from each configuration key to its text.
    virtual Json getSecretKey() = 0;
};

}  // namespace pos
