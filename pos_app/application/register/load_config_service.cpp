#include "application/register/load_config_service.h"

#include <exception>

#include "platform/debug_log.h"
#include "platform/service_registry.h"

namespace pos {

VaultAuthenticationDto LoadConfigService::loadEnvConfig() {
    return repository_->loginVault(username_, password_).withDefaults();
}

Json LoadConfigService::getSecretKey() { return repository_->getSecretKey(); }

VaultEnvDto LoadConfigService::loadConfiguration(LocalService& local,
                                                 TokenHolder<VaultAuthenticationDto>& vaultTokens) {
    // A refused vault re-login drops the vault login, which empties the whole
    // preferences store; the cached copy must survive that, since a vault
    // that does not answer leaves it unchanged.
    std::optional<VaultEnvDto> cachedBefore;
    try {
        cachedBefore = local.readSecretFile();
    } catch (const std::exception& e) {
        // Usual at the first start; only the vault can answer then.
        debugLog()->debug("no cached configuration before the vault is asked ({})", e.what());
    }
    try {
        const VaultAuthenticationDto login = loadEnvConfig();
        local.saveVaultAuth(login);
        vaultTokens.add(login);
        local.writeSecretFile(getSecretKey());
        return local.readSecretFile();
    } catch (const std::exception& e) {
        debugLog()->warn("configuration vault not used ({}); reading the cached configuration", e.what());
    }
    try {
        return local.readSecretFile();
    } catch (const std::exception& e) {
        // Without any cached copy start-up ends with this failure; its handler logs it.
        if (!cachedBefore) throw;
        debugLog()->warn("the cached configuration was lost while the vault was tried ({}); restoring it", e.what());
    }
    local.writeSecretFile(toJson(*cachedBefore));
    return local.readSecretFile();
}

void LoadConfigService::run(LocalService& local, TokenHolder<VaultAuthenticationDto>& vaultTokens,
                            ServiceRegistry& registry) {
    registry.registerInstance<VaultEnvEntity>(std::make_shared<VaultEnvEntity>(loadConfiguration(local, vaultTokens)));
}

}  // namespace pos
