#pragma once

#include <string>
#include <tuple>

#include "domain/core/record.h"

namespace pos {

// The application's configuration secret as the vault keeps it, cached under
// "env_key". Every key is required and holds text. It carries passwords,
// tokens and a private key, so it has no text form that shows a value.
struct VaultEnvDto {
    std::string version;
    std::string baseUrlDev;
    std::string baseUrlStaging;
    std::string baseUrlProd;
    std::string clientCert;
    std::string clientKey;
    std::string databaseHost;
    std::string databaseName;
    std::string databasePassword;
    std::string databasePort;
    std::string databaseUsername;
    std::string prodDatabaseHost;
    std::string prodDatabaseName;
    std::string prodDatabasePassword;
    std::string prodDatabasePort;
    std::string prodDatabaseUsername;
    std::string prodSslRequired;
    std::string sslRequired;
    std::string env;
    std::string prodApiToken;
    std::string apiToken;

    bool operator==(const VaultEnvDto&) const = default;

    static constexpr auto columns() {
        using R = VaultEnvDto;
        return std::tuple{field("VERSION", &R::version),
                          field("BASE_URL_DEV", &R::baseUrlDev),
                          field("BASE_URL_STAGING", &R::baseUrlStaging),
                          field("BASE_URL_PROD", &R::baseUrlProd),
                          field("CLIENT_CERT", &R::clientCert),
                          field("CLIENT_KEY", &R::clientKey),
                          field("DATABASE_HOST", &R::databaseHost),
                          field("DATABASE_NAME", &R::databaseName),
                          field("DATABASE_PASSWORD", &R::databasePassword),
                          field("DATABASE_PORT", &R::databasePort),
                          field("DATABASE_USERNAME", &R::databaseUsername),
                          field("PROD_DATABASE_HOST", &R::prodDatabaseHost),
                          field("PROD_DATABASE_NAME", &R::prodDatabaseName),
                          field("PROD_DATABASE_PASSWORD", &R::prodDatabasePassword),
                          field("PROD_DATABASE_PORT", &R::prodDatabasePort),
                          field("PROD_DATABASE_USERNAME", &R::prodDatabaseUsername),
                          field("PROD_SSL_REQUIRED", &R::prodSslRequired),
                          field("SSL_REQUIRED", &R::sslRequired),
                          field("ENV", &R::env),
                          field("PROD_API_TOKEN", &R::prodApiToken),
                          field("API_TOKEN", &R::apiToken)};
    }
};

// The configuration registered for the process (read from the vault or the cached copy).
using VaultEnvEntity = VaultEnvDto;

}  // namespace pos
