#pragma once

#include <memory>
#include <optional>

#include "application/register/no_cached_configuration_error.h"
#include "domain/core/json.h"
#include "domain/dtos/authentication_dto.h"
#include "domain/dtos/vault_authentication_dto.h"
#include "domain/dtos/vault_env_dto.h"
#include "platform/preferences_store.h"

namespace pos {

// The program's one access to the preferences store: the cashier's login,
// the vault login and the cached configuration, each as JSON text.
class LocalService {
public:
    static constexpr const char* kKeyAuth = "key_auth";
    static constexpr const char* kVaultKeyAuth = "vault_key_auth";
    static constexpr const char* kEnvKey = "env_key";

    explicit LocalService(std::shared_ptr<PreferencesStore> store) : store_(std::move(store)) {}

    // Whether a cashier's login is stored; its content is not examined.
    bool isAuthorized() const;
    // None when nothing is stored; fails when the stored text does not read.
    std::optional<AuthenticationDto> getAuthenticationDto() const;
    // A login is stored; none clears both logins (the cashier's and the
    // vault's) and keeps the cached configuration, which a start-up with the
    // vault down needs the next morning.
    void saveAuth(const std::optional<AuthenticationDto>& auth);

    std::optional<VaultAuthenticationDto> getVaultAuthenticationDto() const;
    // As saveAuth: none clears both logins, not the cached configuration.
    void saveVaultAuth(const std::optional<VaultAuthenticationDto>& auth);

    void writeSecretFile(const Json& secret);
    // NoCachedConfigurationError when nothing is cached; another
    // RecordReadError when the cached text does not read.
    VaultEnvDto readSecretFile() const;

    // Empties the whole store, cached configuration included: the register's
    // reset. The register's writes of unknown outcome stay until settled.
    void clearAll();

private:
    template <typename R>
    std::optional<R> read(const char* key) const;
    void clearLogins();

    std::shared_ptr<PreferencesStore> store_;
};

}  // namespace pos
