#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "domain/core/json.h"
#include "domain/core/record.h"
#include "domain/dtos/vault_env_dto.h"
#include "infrastructure/auth/vault_oauth2_interceptor.h"
#include "infrastructure/config/startup_settings.h"
#include "infrastructure/data_sources/api_config_data_source.h"
#include "loopback/vault_stand_in.h"
#include "platform/connectivity_monitor.h"
#include "platform/service_registry.h"
#include "startup/startup_sequence.h"
#include "support/fake_http_server.h"
#include "support/temp_folder.h"
#include "support/test_pki.h"

namespace pos::test {

// A machine that stays online and never changes.
class SteadyConnectivity final : public ConnectivityMonitor {
public:
    std::vector<ConnectivityKind> checkConnectivity() override { return {ConnectivityKind::ethernet}; }
    Subscription onConnectivityChanged(Listener) override { return Subscription(); }
};

// A register's deployment in a folder of its own: its device id file, its
// preferences folder, its `.env` file, and a configuration vault on
// 127.0.0.1 with TLS under a certificate authority made for the test. The
// settings go to the start-up sequence through `lookup()`, never through the
// process's environment.
class RegisterDeployment {
public:
    static constexpr const char* kVaultUser = "register-7";
    static constexpr const char* kVaultPassword = "VaultPw-Distinct-4417";
    static constexpr const char* kApiToken = "ApiTok-Distinct-7730";
    static constexpr const char* kDeviceId = "register-test-device";

    RegisterDeployment() : pki(TestPki::make(folder.path())) {
        std::ofstream(folder / "machine-id") << kDeviceId << "\n";
        settings = {{"POS_DEVICE_ID_FILE", (folder / "machine-id").string()},
                    {"POS_PREFERENCES_DIR", (folder / "prefs").string()},
                    {"POS_ENV_FILE", (folder / "register.env").string()},
                    {"POS_VAULT_USERNAME", kVaultUser},
                    {"POS_VAULT_PASSWORD", kVaultPassword},
                    {"POS_CA_FILE", pki.caFile},
                    {"POS_HTTP_TIMEOUT_MS", "3000"},
                    {"POS_VAULT_URL", "https://127.0.0.1:" + std::to_string(closedPort()) + "/v1/"}};
    }

    StartupSettings::Lookup lookup() const {
        return [this](const char* name) -> const char* {
            const auto it = settings.find(name);
            return it == settings.end() ? nullptr : it->second.c_str();
        };
    }

    // The vault's secret: every key distinctive, the store server on loopback.
    static Json secret() {
        Json values = Json::object();
        for (const auto& key : fields<VaultEnvDto>()) values[key] = "Vault-" + key + "-Distinct";
        for (const char* key : {"BASE_URL_DEV", "BASE_URL_STAGING", "BASE_URL_PROD"}) {
            values[key] = "https://127.0.0.1:9/api/";
        }
        values["API_TOKEN"] = kApiToken;
        return values;
    }

    // Starts the vault with `password` as its account's and points the
    // register's vault setting at it.
    void startVault(const std::string& password = kVaultPassword) {
        vaultServer = std::make_unique<FakeHttpServer>(pki.serverCertFile, pki.serverKeyFile);
        vault = std::make_unique<loopback::VaultStandIn>(loopback::VaultStandIn::Account{kVaultUser, password},
                                                         VaultOauth2Interceptor::loginPath(kVaultUser),
                                                         ApiConfigDataSource::kSecretPath, secret());
        vault->serveOn(*vaultServer);
        vaultServer->start();
        settings["POS_VAULT_URL"] = vaultServer->baseUrl("v1/");
    }
    void stopVault() { vaultServer.reset(); }

    // The `.env` file of a development register with this database.
    void writeEnvFile(const std::map<std::string, std::string>& values) {
        {
            std::ofstream env(folder / "register.env");
            for (const auto& [key, value] : values) env << key << "=" << value << "\n";
        }
        std::filesystem::permissions(folder / "register.env",
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::replace);
    }
    static std::map<std::string, std::string> database(const std::string& host, const std::string& port,
                                                       const std::string& name, const std::string& user,
                                                       const std::string& password) {
        return {{"ENV", "dev"},
                {"DATABASE_HOST", host},
                {"DATABASE_PORT", port},
                {"DATABASE_NAME", name},
                {"DATABASE_USERNAME", user},
                {"DATABASE_PASSWORD", password},
                {"SSL_REQUIRED", "false"},
                {"CLIENT_CERT", "[]"},
                {"CLIENT_KEY", "[]"}};
    }

    TempFolder folder;
    TestPki pki;
    std::map<std::string, std::string> settings;
    std::unique_ptr<loopback::VaultStandIn> vault;  // outlives the server that calls it
    std::unique_ptr<FakeHttpServer> vaultServer;
};

// Runs a start-up of `deployment` that must fail and answers how it ended.
inline StartupFailure failedStartUp(const RegisterDeployment& deployment) {
    ServiceRegistry registry;
    try {
        StartupSequence(registry, deployment.lookup()).initializeDependencies();
    } catch (const StartupFailure& failure) {
        return failure;
    }
    throw std::logic_error("start-up did not fail");
}

}  // namespace pos::test
