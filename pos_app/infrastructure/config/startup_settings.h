#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace pos {

// The register's own deployment settings, read from the environment:
//   POS_ENV_FILE                the `.env` file (default: ~/.config/pos_register/.env)
//   POS_VAULT_URL               the vault's API address, ending in "/v1/"
//   POS_VAULT_USERNAME          the vault account
//   POS_VAULT_PASSWORD_FILE     a file (mode 0600) holding the vault password, or
//   POS_VAULT_PASSWORD          the password itself
//   POS_CA_FILE                 extra certificate authorities (PEM) for the vault and the store server
//   POS_HTTP_TIMEOUT_MS         the bound on every HTTP request
//   POS_PREFERENCES_DIR         where the preferences store lives
struct StartupSettings {
    std::string envFile;
    std::string vaultUrl = "https://127.0.0.1:8200/v1/";
    std::string vaultUsername;
    std::string vaultPassword;  // secret
    std::string caFile;
    std::chrono::milliseconds httpConnectTimeout{10'000};
    std::chrono::milliseconds httpTimeout{30'000};
    std::string preferencesFolder;

    using Lookup = std::function<const char*(const char*)>;
    // Fails when the password file is given but cannot be read.
    static StartupSettings fromEnvironment(const Lookup& lookup);
    static StartupSettings fromEnvironment();
};

}  // namespace pos
