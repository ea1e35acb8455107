/*
 * Answers the vault repository's calls by forwarding them to a data source that it holds by value.
 * Results and exceptions pass through unchanged, and nothing is cached between calls.
 */
#pragma once

#include "domain/repositories/api_vault_repository.h"
#include "infrastructure/data_sources/api_config_data_source.h"

namespace pos {

class ApiVaultRepositoryImpl : public ApiVaultRepository {
public:
    explicit ApiVaultRepositoryImpl(ApiConfigDataSource dataSource) : dataSource_(std::move(dataSource)) {}

    VaultAuthenticationDto loginVault(const std::string& username, const std::string& password) override {
        return dataSource_.loginVault(username, password);
    }
    Json getSecretKey() override { return dataSource_.getSecretKey(); }

private:
    ApiConfigDataSource dataSource_;
};

}  // namespace pos
