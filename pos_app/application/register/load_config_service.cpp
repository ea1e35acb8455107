#include "application/register/load_config_service.h"

#include <exception>

#include "platform/debug_log.h"

namespace pos {

VaultAuthenticationDto LoadConfigService::loadEnvConfig() {
    return repository_->loginVault(username_, password_).withDefaults();
}

Json LoadConfigService::getSecretKey() { return repository_->getSecretKey(); }

VaultEnvDto LoadConfigService::loadConfiguration(LocalService& local,
                                                 TokenHolder<VaultAuthenticationDto>& vaultTokens) {
    try {
        const VaultAuthenticationDto login = loadEnvConfig();
        local.saveVaultAuth(login);
        vaultTokens.add(login);
        local.writeSecretFile(getSecretKey());
        return local.readSecretFile();
    } catch (const std::exception& e) {
        debugLog()->warn("configuration vault not used ({}); reading the cached configuration", e.what());
    }
    // A dropped vault login leaves the cached copy in place. Without one,
    // start-up ends with this failure; its handler logs it.
    return local.readSecretFile();
}

}  // namespace pos
