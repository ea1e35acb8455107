#pragma once

#include <string>

#include "domain/dtos/vault_env_dto.h"
#include "infrastructure/config/dot_env.h"

namespace pos {

// The settings of the active environment: the store server's address and
// token, and the PostgreSQL connection. Built once at start-up from the `.env`
// file and the vault configuration, never rebuilt while the process runs.
struct Flavor {
    std::string env;
    std::string baseUrl;
    std::string databaseHost;
    std::string databaseName;
    std::string databasePort;
    std::string databaseUsername;
    std::string databasePassword;  // secret
    bool sslRequired = false;
    std::string apiToken;  // secret

    // "prod" selects production, "staging" (or an empty name) staging, any
    // other name development. Reads only the selected environment's keys;
    // fails with DotEnvError when the `.env` file lacks one.
    static Flavor of(const DotEnv& dotEnv, const VaultEnvEntity& vault);
    // The same without the vault's part: the environment's name and its
    // database, which the `.env` file alone gives.
    static Flavor databaseOf(const DotEnv& dotEnv);

    // The database port as an integer, 0 when it is not one.
    int databasePortNumber() const;

    // Where `baseUrl` came from: the vault configuration's key for this environment.
    std::string baseUrlSetting() const;

    bool operator==(const Flavor&) const = default;
};

}  // namespace pos
