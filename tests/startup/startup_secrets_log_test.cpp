/*
 * Runs API start-up and some store server calls against two local fake HTTP servers, then searches
 * the captured log for the secrets it planted. Each secret is distinctive text, so a hit in the
 * log can be traced to its source. The order matters: the capture begins first, the servers and
 * stored logins are ready before start-up, and the vault stops before a second start on the same
 * preferences. Checks on expected log lines come before the search, because an empty log would
 * pass it.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "application/register/local_service.h"
#include "infrastructure/auth/oauth2_manager.h"
#include "infrastructure/http/store_server_client.h"
#include "infrastructure/impl_repositories/remote_coupon_repository_impl.h"
#include "platform/service_registry.h"
#include "startup/api_initializer.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"
#include "support/test_pki.h"

namespace pos {
namespace {

using namespace std::chrono_literals;

// Writes the bytes of a text as a decimal list, the form the .env file uses for the certificate
// and key: "AB" gives [65,66] and an empty text gives []. Reading through unsigned char keeps
// bytes above 127 from turning into negative numbers.
std::string byteList(const std::string& text) {
    std::string out = "[";
    for (const unsigned char c : text) {
        // Appended in turn: GCC 12 at -O3 takes `"," + std::to_string(c)` for an overlapping copy.
        if (out.size() > 1) out += ',';
        out += std::to_string(c);
    }
    return out + "]";
}

// One start-up with a distinctive secret in every source (settings, vault
// answers, .env file, preferences store, token refresh), followed by store
// server traffic with a refused token; the whole debug log is captured and
// searched for every secret.
TEST(StartupSecrets, NoSecretFromAnySourceReachesTheDebugLog) {
    test::TempFolder folder;
    const auto pki = test::TestPki::make(folder.path());
    test::LogCapture log;

    const std::string vaultPassword = "VaultPw-Distinct-8812";
    const std::string vaultToken = "hvs.VaultTok-Distinct-5531";
    const std::string staffCode = "StaffCode-Distinct-123456";
    const std::string refreshedToken = "RefreshedTok-Distinct-9";

    test::FakeHttpServer store;
    // Refuses any token but the refreshed one, so the stored staff code, sent as a token, cannot
    // succeed here and the client has to refresh.
    store.on("GET", "/api/me", [&](const httplib::Request& req, httplib::Response& res) {
        if (req.get_header_value("X-Auth-Token") != refreshedToken) {
            res.status = 401;
            return;
        }
        res.set_content(R"({"ok":true})", "application/json");
    });
    // Hands out the new token and repeats the staff code as userId, so both secrets also travel in
    // a response body.
    store.on("POST", "/api/", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(Json{{"authToken", refreshedToken}, {"userId", staffCode}}.dump(), "application/json");
    });
    store.on("POST", "/api/coupons/check-used", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"data":[{"barCode":"C","available":true,"message":""}]})", "application/json");
    });
    store.start();

    Json secret = Json::object();
    // Each value contains its own key, so a failed search names the setting that leaked.
    for (const auto& key : fields<VaultEnvDto>()) secret[key] = "Vault-" + key + "-Distinct";
    // Replaces the made-up text with a real address, since the client built from this
    // configuration must reach the fake store.
    secret["BASE_URL_DEV"] = store.baseUrl("api/");
    test::FakeHttpServer vault(pki.serverCertFile, pki.serverKeyFile);
    vault.on("POST", "/v1/auth/userpass/login/.*", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(Json{{"auth", {{"client_token", vaultToken}, {"lease_duration", 60}}}}.dump(),
                        "application/json");
    });
    vault.on("GET", "/v1/secret/tovix/data/tovix_pos", [&](const httplib::Request&, httplib::Response& res) {
        // The secret sits under data.data, the envelope of Vault's versioned key-value engine.
        res.set_content(Json{{"data", {{"data", secret}}}}.dump(), "application/json");
    });
    vault.start();

    const std::map<std::string, std::string> envSecrets = {{"DATABASE_PASSWORD", "EnvDbPw-Distinct-3391"},
                                                           {"PROD_DATABASE_PASSWORD", "EnvProdDbPw-Distinct-2"}};
    const auto envFile = folder / "register.env";
    {
        std::ofstream env(envFile);
        env << "ENV=dev\nDATABASE_HOST=db.local\nDATABASE_PORT=5432\nDATABASE_NAME=pos\nDATABASE_USERNAME=cashier\n"
            << "SSL_REQUIRED=false\n";
        for (const auto& [key, value] : envSecrets) env << key << "=" << value << "\n";
        env << "CLIENT_CERT=" << byteList(pki.clientCertPem) << "\nCLIENT_KEY=" << byteList(pki.clientKeyPem) << "\n";
    }
    // Replace sets exactly owner read and write, whatever the umask left for group and others.
    std::filesystem::permissions(envFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace);

    ServiceRegistry registry;
    auto local = std::make_shared<LocalService>(std::make_shared<PreferencesStore>(folder / "prefs"));
    local->saveAuth(AuthenticationDto{staffCode, staffCode});
    local->saveVaultAuth(VaultAuthenticationDto{"hvs.OldVaultTok-Distinct", 60, true});
    registry.registerInstance(local);

    StartupSettings settings;
    settings.envFile = envFile.string();
    settings.vaultUrl = vault.baseUrl("v1/");
    settings.vaultUsername = "register-7";
    settings.vaultPassword = vaultPassword;
    settings.caFile = pki.caFile;
    settings.httpTimeout = 3s;

    ApiInitializer initializer(registry, settings);
    const Flavor flavor = initializer.initializeApi();
    // Shows that the password was really read from the .env file, so its absence from the log
    // means something.
    EXPECT_EQ(flavor.databasePassword, "EnvDbPw-Distinct-3391");

    EXPECT_EQ(initializer.apiClient()->get("me").json(), Json({{"ok", true}})) << "refreshed after one refusal";
    RemoteCouponRepositoryImpl coupons(
        ApiCouponDataSource(registry.getShared<HttpClient>(StoreServerClient::kInstanceName)));
    EXPECT_EQ(coupons.postCheckUsed({"C"}).size(), 1u);

    // A second start with the vault gone reads the cached copy.
    vault.stop();
    // Sharing `local` with the first registry is what carries the cached vault answer over to this
    // start.
    ServiceRegistry second;
    second.registerInstance(local);
    ApiInitializer(second, settings).initializeApi();
    // The default identity belongs to the process, so it is cleared for tests that run later in
    // the same one.
    TlsIdentity::installProcessDefault(nullptr);

    const std::string text = log.text();
    // A fatal check: without this line the log was not captured, and the searches below would
    // prove nothing.
    ASSERT_NE(
        text.find("Connection config " + store.baseUrl("api/") + " -- db.local -- pos -- 5432 -- cashier -- false"),
        std::string::npos);
    ASSERT_NE(text.find("configuration vault not used"), std::string::npos);

    // A PEM text opens with five dashes, so the key's list begins [45,45,45,45,45, and 40
    // characters of it are enough to spot a dump that was cut short.
    std::vector<std::string> secrets = {vaultPassword, vaultToken,     "OldVaultTok-Distinct",
                                        staffCode,     refreshedToken, byteList(pki.clientKeyPem).substr(0, 40)};
    for (const auto& [key, value] : envSecrets) secrets.push_back(value);
    for (const auto& [key, value] : secret.items()) {
        // The base address is expected in the log, as the connection line checked above contains
        // it.
        if (key != "BASE_URL_DEV") secrets.push_back(value.get<std::string>());
    }
    // The body of the private key, a line at a time.
    std::istringstream keyLines(pki.clientKeyPem);
    for (std::string line; std::getline(keyLines, line);) {
        // The BEGIN and END lines are fixed text and not part of the secret.
        if (line.find("-----") == std::string::npos) secrets.push_back(line);
    }
    for (const auto& s : secrets) {
        EXPECT_EQ(text.find(s), std::string::npos) << "found in the log: " << s;
    }
}

}  // namespace
}  // namespace pos
