#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "infrastructure/http/http_client.h"
#include "infrastructure/tablequery/postgres_access.h"

namespace pos {

// The register's own deployment settings, read from the environment:
//   POS_ENV_FILE                the `.env` file (default: ~/.config/pos_register/.env)
//   POS_VAULT_URL               the vault's API address, ending in "/v1/"
//   POS_VAULT_USERNAME          the vault account
//   POS_VAULT_PASSWORD_FILE     a file (mode 0600) holding the vault password, or
//   POS_VAULT_PASSWORD          the password itself
//   POS_CA_FILE                 extra certificate authorities (PEM) for the vault and the store server
//   POS_DB_CA_FILE              the authority (PEM) the database server's certificate is checked
//                               against when the `.env` file asks for TLS (default: the system's)
//   POS_LOG_LEVEL               the debug log's level (platform/debug_log.h)
//   POS_HTTP_TIMEOUT_MS         the bound on every HTTP request
//   POS_HTTP_MAX_REPLY_BYTES    the most bytes read of one reply of the vault or the store server
//   POS_PREFERENCES_DIR         where the preferences store lives
//   POS_DB_CONNECT_TIMEOUT_S    the bound on opening the database connection
//   POS_DB_STATEMENT_TIMEOUT_MS the bound on one statement
//   POS_DB_KEEPALIVE_IDLE_S, POS_DB_KEEPALIVE_INTERVAL_S, POS_DB_KEEPALIVE_COUNT
//                               TCP keepalives of the database connection
// An unset or empty setting keeps its default; the vault account has none,
// and one of blanks only is refused as empty (SettingMissingError). A value the register does not
// understand (a limit that is not a positive whole number, an unknown log
// level, an address that is not one) fails with SettingValueError; a file
// that cannot be used with SettingFileUnusableError.
struct StartupSettings {
    std::string envFile;
    std::string vaultUrl = "https://127.0.0.1:8200/v1/";
    std::string vaultUsername;
    std::string vaultPassword;  // secret
    std::string caFile;
    std::string databaseCaFile;
    std::chrono::milliseconds httpConnectTimeout{10'000};
    std::chrono::milliseconds httpTimeout{30'000};
    std::size_t httpMaxReplyBytes = kDefaultMaxReplyBytes;
    // The most read of the vault password file, and of a file of certificate authorities.
    static constexpr std::size_t kMaxPasswordFileBytes = std::size_t{64} * 1024;
    static constexpr std::size_t kMaxCaFileBytes = std::size_t{4} * 1024 * 1024;
    std::string preferencesFolder;
    PostgresLimits databaseLimits;

    using Lookup = std::function<const char*(const char*)>;
    static StartupSettings fromEnvironment(const Lookup& lookup);
    static StartupSettings fromEnvironment();
};

}  // namespace pos
