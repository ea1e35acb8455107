// Local stand-ins for the configuration vault and the store server, so that
// `make run` goes through the whole start-up of a register in a store. Both
// listen on 127.0.0.1 only, with TLS under a certificate authority made for
// them at each start; the store server also requires the register's client
// certificate. Run as
//
//   stand_ins FOLDER
//
// FOLDER (owner-only) receives ca.pem, the server's and the register's
// certificates and keys, vault_password, and, once both servers listen,
// stand_ins.env with their addresses. The vault account's name is
// POS_VAULT_USERNAME (default "pos-register"). The vault's stall file
// (stall-login) and the store server's (stall-check-used, stall-make-coupon)
// are read from FOLDER. Runs until SIGTERM or SIGINT.
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "domain/dtos/vault_env_dto.h"
#include "infrastructure/auth/vault_oauth2_interceptor.h"
#include "infrastructure/data_sources/api_config_data_source.h"
#include "loopback/loopback_pki.h"
#include "loopback/loopback_server.h"
#include "loopback/store_server_stand_in.h"
#include "loopback/vault_stand_in.h"

namespace {

namespace fs = std::filesystem;
using pos::loopback::LoopbackServer;

constexpr const char* kApiPrefix = "/api/";

void writeOwnerOnly(const fs::path& path, const std::string& text) {
    const fs::path partial = path.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        fs::permissions(partial, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
        out << text;
        if (!out.flush()) throw std::runtime_error("cannot write " + partial.string());
    }
    fs::rename(partial, path);
}

// The configuration the vault hands out: the store server's address and
// token for every environment kind; the database settings come from the
// register's own `.env` file, so they stay empty here.
nlohmann::ordered_json secretFor(const std::string& storeUrl, const std::string& apiToken) {
    nlohmann::ordered_json secret;
    for (const auto& key : pos::fields<pos::VaultEnvDto>()) secret[key] = "";
    secret["VERSION"] = "1";
    secret["ENV"] = "dev";
    for (const char* key : {"BASE_URL_DEV", "BASE_URL_STAGING", "BASE_URL_PROD"}) secret[key] = storeUrl;
    for (const char* key : {"API_TOKEN", "PROD_API_TOKEN"}) secret[key] = apiToken;
    secret["SSL_REQUIRED"] = "false";
    secret["PROD_SSL_REQUIRED"] = "false";
    secret["CLIENT_CERT"] = "[]";
    secret["CLIENT_KEY"] = "[]";
    return secret;
}

int run(const fs::path& folder) {
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);

    // Block the stop signals before any server thread starts, so that only
    // the sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    const auto pki = pos::loopback::LoopbackPki::make(folder, std::chrono::hours(24 * 30));
    const char* user = std::getenv("POS_VAULT_USERNAME");
    const pos::loopback::VaultStandIn::Account account{user && *user ? user : "pos-register",
                                                       pos::loopback::randomHex(16)};
    writeOwnerOnly(folder / "vault_password", account.password + "\n");
    const std::string apiToken = pos::loopback::randomHex(24);

    LoopbackServer store(pki.serverCertFile, pki.serverKeyFile, pki.caFile);
    store.setRecording(false);
    pos::loopback::StoreServerStandIn(kApiPrefix, apiToken, folder).serveOn(store);
    store.start();
    const std::string storeUrl = store.baseUrl(std::string(kApiPrefix).substr(1));

    // The vault is asked before the register has read its client certificate,
    // so it takes none.
    LoopbackServer vault(pki.serverCertFile, pki.serverKeyFile);
    vault.setRecording(false);
    pos::loopback::VaultStandIn vaultStandIn(account, pos::VaultOauth2Interceptor::loginPath(account.username),
                                             pos::ApiConfigDataSource::kSecretPath, secretFor(storeUrl, apiToken),
                                             folder);
    vaultStandIn.serveOn(vault);
    vault.start();

    writeOwnerOnly(folder / "stand_ins.env",
                   "POS_VAULT_URL=" + vault.baseUrl("v1/") + "\nPOS_STORE_SERVER_URL=" + storeUrl + "\n");
    std::cerr << "stand_ins: vault " << vault.baseUrl("v1/") << ", store server " << storeUrl << "\n";

    int received = 0;
    sigwait(&stopSignals, &received);
    fs::remove(folder / "stand_ins.env");
    vault.stop();
    store.stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: stand_ins FOLDER\n";
        return 2;
    }
    try {
        return run(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "stand_ins: " << e.what() << "\n";
        return 1;
    }
}
