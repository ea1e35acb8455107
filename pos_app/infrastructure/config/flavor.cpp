/*
 * Picks one environment by the ENV key and gathers its settings from two sources. databaseOf fills
 * the name and the database fields from the .env values alone; of starts from that result and adds
 * the address and token of the vault configuration. The env name stored first decides the later
 * choices, including the vault key that baseUrlSetting reports.
 */
#include "infrastructure/config/flavor.h"

#include <algorithm>
#include <charconv>

#include "platform/debug_log.h"

namespace pos {
namespace {

// The match is exact: "True", "1" or a value still in quotes reads as false.
bool parseFlag(const std::string& text) { return text == "true"; }

Flavor withDatabase(const DotEnv& dotEnv, const std::string& prefix, Flavor flavor) {
    flavor.databaseHost = dotEnv.get(prefix + "DATABASE_HOST");
    flavor.databaseName = dotEnv.get(prefix + "DATABASE_NAME");
    flavor.databasePort = dotEnv.get(prefix + "DATABASE_PORT");
    flavor.databaseUsername = dotEnv.get(prefix + "DATABASE_USERNAME");
    flavor.databasePassword = dotEnv.get(prefix + "DATABASE_PASSWORD");
    flavor.sslRequired = parseFlag(dotEnv.get(prefix + "SSL_REQUIRED"));
    return flavor;
}

}  // namespace

Flavor Flavor::databaseOf(const DotEnv& dotEnv) {
    std::string name = dotEnv.get("ENV");
    // Values keep their quotes when parsed, so ENV="prod" would otherwise match neither known
    // name.
    name.erase(std::remove(name.begin(), name.end(), '"'), name.end());
    if (name.empty()) name = "staging";
    Flavor flavor;
    flavor.env = name;
    // Both prod and staging read PROD_DATABASE_HOST and its siblings; another name, such as dev,
    // reads DATABASE_HOST.
    return withDatabase(dotEnv, name == "prod" || name == "staging" ? "PROD_" : "", std::move(flavor));
}

Flavor Flavor::of(const DotEnv& dotEnv, const VaultEnvEntity& vault) {
    Flavor flavor = databaseOf(dotEnv);
    debugLog()->debug("flavor: {}", flavor.env);
    if (flavor.env == "prod") {
        flavor.baseUrl = vault.baseUrlProd;
        flavor.apiToken = vault.prodApiToken;
    } else if (flavor.env == "staging") {
        flavor.baseUrl = vault.baseUrlStaging;
        flavor.apiToken = vault.prodApiToken;
    } else {
        flavor.baseUrl = vault.baseUrlDev;
        flavor.apiToken = vault.apiToken;
    }
    return flavor;
}

std::string Flavor::baseUrlSetting() const {
    const char* key = env == "prod" ? "BASE_URL_PROD" : env == "staging" ? "BASE_URL_STAGING" : "BASE_URL_DEV";
    return std::string(key) + " of the vault configuration";
}

int Flavor::databasePortNumber() const {
    int port = 0;
    const auto [end, error] = std::from_chars(databasePort.data(), databasePort.data() + databasePort.size(), port);
    // The whole text must be consumed: "5432" gives 5432, while "5432x" and an empty text give 0.
    return error == std::errc() && end == databasePort.data() + databasePort.size() ? port : 0;
}

}  // namespace pos
