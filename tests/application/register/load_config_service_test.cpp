/*
 * Starts the program's configuration loading against a fake vault and checks where the
 * configuration comes from: the vault when it answers properly, otherwise the copy kept in the
 * preferences. ApiInitializer logs in, reads the secret with the token it got, stores both through
 * LocalService and registers the result in a ServiceRegistry. FakeVault serves these two requests
 * over TLS, and its mode picks the way in which it fails. A LocalService has to be registered
 * before the initializer runs, which SetUp or the test itself does.
 */
#include "application/register/load_config_service.h"

#include <atomic>

#include <gtest/gtest.h>

#include "application/register/local_service.h"
#include "infrastructure/auth/oauth2_manager.h"
#include "infrastructure/config/dot_env.h"
#include "infrastructure/http/store_server_client.h"
#include "platform/service_registry.h"
#include "startup/api_initializer.h"
#include "support/fake_http_server.h"
#include "support/file_replacements.h"
#include "support/temp_folder.h"
#include "support/test_pki.h"

namespace pos {
namespace {

using namespace std::chrono_literals;

// Builds a secret with each key the configuration needs, valued by its marker and key: the marker
// cached gives cached-ENV under ENV. The marker shows later whether a value came from the vault or
// from the preferences.
Json secretWith(const std::string& marker) {
    Json secret = Json::object();
    for (const auto& key : fields<VaultEnvDto>()) secret[key] = marker + "-" + key;
    return secret;
}

// The reply cap of the test's vault client.
constexpr std::size_t kReplyCap = std::size_t{64} * 1024;

// A vault over TLS with a certificate from an authority made for the test.
class FakeVault {
public:
    enum class Mode {
        answers,
        refusesLogin,
        secretLacksAKey,
        secretNotJson,
        secretPastTheCap,  // a whole secret, padded past the client's reply cap
        revokesFirstToken,
        secretForbidden
    };

    // The handlers are added before the server starts, so the first request already finds them.
    explicit FakeVault(const test::TestPki& pki, Mode served)
        : fake(pki.serverCertFile, pki.serverKeyFile), mode(served) {
        fake.on("POST", R"(/v1/auth/userpass/login/.*)", [this](const httplib::Request&, httplib::Response& res) {
            if (this->mode == Mode::refusesLogin) {
                res.status = 400;
                res.set_content(R"({"errors":["invalid username or password"]})", "application/json");
                return;
            }
            // Tokens are numbered by login: the first is hvs.T1, the second hvs.T2. A test can
            // therefore tell from a token which login it belongs to.
            const std::string token = "hvs.T" + std::to_string(++logins);
            res.set_content(
                Json{{"auth", {{"client_token", token}, {"lease_duration", 3600}, {"renewable", true}}}}.dump(),
                "application/json");
        });
        fake.on("GET", "/v1/secret/tovix/data/tovix_pos", [this](const httplib::Request& req, httplib::Response& res) {
            // Normally the token of the latest login is the valid one. In revokesFirstToken mode
            // only hvs.T2 is, so a read with hvs.T1 is refused and one after a second login
            // succeeds.
            const std::string wanted =
                this->mode == Mode::revokesFirstToken ? "hvs.T2" : "hvs.T" + std::to_string(logins.load());
            if (this->mode == Mode::secretForbidden || req.get_header_value("X-Vault-Token") != wanted) {
                res.status = 403;
                res.set_content(R"({"errors":["permission denied"]})", "application/json");
                return;
            }
            Json secret = secretWith("vault");
            // One missing key must be enough to reject the whole secret.
            if (this->mode == Mode::secretLacksAKey) secret.erase("PROD_DATABASE_PORT");
            // The padding is 4 times 64 KiB, so 256 KiB against a cap of 64 KiB. The required keys
            // are all present, which leaves the size as the only reason to refuse this reply.
            if (this->mode == Mode::secretPastTheCap) secret["NOTE"] = std::string(kReplyCap * 4, 'n');
            if (this->mode == Mode::secretNotJson) {
                res.set_content("<html>maintenance</html>", "text/html");
                return;
            }
            // The secret sits two levels deep, in data within data beside its metadata, as in
            // replies of Vault's versioned key-value store.
            res.set_content(Json{{"data", {{"data", secret}, {"metadata", {{"version", 3}}}}}}.dump(),
                            "application/json");
        });
        fake.start();
    }

    test::FakeHttpServer fake;
    Mode mode;
    // Atomic because the server's threads count the logins while the test's thread reads the
    // number.
    std::atomic<int> logins{0};
};

class LoadConfigTest : public ::testing::Test {
protected:
    // Must stay above the certificates: members are initialised in this order, and the files of
    // the test authority are written into this folder.
    test::TempFolder folder;
    test::TestPki pki = test::TestPki::make(folder.path());
    ServiceRegistry registry;
    std::shared_ptr<LocalService> local;

    void SetUp() override {
        // The preferences get their own subfolder, which a test can open a second time to act as
        // the next start of the program.
        auto store = std::make_shared<PreferencesStore>(folder / "prefs");
        local = std::make_shared<LocalService>(store);
        registry.registerInstance(local);
    }

    StartupSettings settingsFor(const std::string& vaultUrl) const {
        StartupSettings s;
        s.vaultUrl = vaultUrl;
        // The space and the slash are there to be escaped. Left as it is, the slash would split
        // the name into two parts of the login path.
        s.vaultUsername = "pos user/a";
        s.vaultPassword = "vault-pass-1";
        s.caFile = pki.caFile;
        // Short limits keep a vault that does not answer from holding up the tests.
        s.httpConnectTimeout = 2s;
        s.httpTimeout = 3s;
        s.httpMaxReplyBytes = kReplyCap;
        return s;
    }

    // Puts a complete configuration into the preferences, as an earlier successful start would
    // have left it.
    void cache(const std::string& marker) { local->writeSecretFile(secretWith(marker)); }
};

TEST_F(LoadConfigTest, FirstStartLogsInReadsCachesAndRegistersTheSecret) {
    FakeVault vault(pki, FakeVault::Mode::answers);
    ApiInitializer(registry, settingsFor(vault.fake.baseUrl("v1/"))).initializeVault();

    const auto seen = vault.fake.requests();
    // Exactly two requests: one login and one read of the secret, with no retry when all goes
    // well.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].target, "/v1/auth/userpass/login/pos%20user%2Fa");
    // Before the first login there is no token, and the header carries the literal text null.
    EXPECT_EQ(seen[0].header("X-Vault-Token"), "null");
    EXPECT_EQ(Json::parse(seen[0].body), Json({{"password", "vault-pass-1"}}));
    EXPECT_EQ(seen[1].method, "GET");
    EXPECT_EQ(seen[1].target, "/v1/secret/tovix/data/tovix_pos");
    EXPECT_EQ(seen[1].header("X-Vault-Token"), "hvs.T1");
    EXPECT_EQ(seen[1].remotePort, seen[0].remotePort) << "both calls go over one connection";

    EXPECT_EQ(toJson(registry.get<VaultEnvEntity>()), secretWith("vault"));
    EXPECT_EQ(toJson(local->readSecretFile()), secretWith("vault"));
    EXPECT_EQ(local->getVaultAuthenticationDto(), (VaultAuthenticationDto{"hvs.T1", 3600, true}));
    // The login is kept in two places, the preferences and the token manager, and both must hold
    // the same one.
    EXPECT_EQ(registry.get<Oauth2Manager<VaultAuthenticationDto>>().current(),
              (VaultAuthenticationDto{"hvs.T1", 3600, true}));
}

// Each start logs in anew; the configuration it reads is most days the one
// kept, so the preferences are written once, for the new login.
TEST_F(LoadConfigTest, ALaterStartWritesThePreferencesOnce) {
    FakeVault vault(pki, FakeVault::Mode::answers);
    ApiInitializer(registry, settingsFor(vault.fake.baseUrl("v1/"))).initializeVault();

    // A new registry and a new preferences object over the same folder stand for a restart:
    // whatever the second start knows of the first it has read from disk.
    ServiceRegistry next;
    auto nextLocal = std::make_shared<LocalService>(std::make_shared<PreferencesStore>(folder / "prefs"));
    next.registerInstance(nextLocal);
    // Created after the first start, so the writes of that start are not counted.
    test::FileReplacements writes(folder / "prefs", "preferences.json");
    ApiInitializer(next, settingsFor(vault.fake.baseUrl("v1/"))).initializeVault();

    EXPECT_EQ(writes.count(), 1);
    // The fake vault kept running and counting, so the second start gets the second token.
    EXPECT_EQ(nextLocal->getVaultAuthenticationDto()->accessToken(), "hvs.T2");
    EXPECT_EQ(toJson(nextLocal->readSecretFile()), secretWith("vault"));
    EXPECT_EQ(toJson(next.get<VaultEnvEntity>()), secretWith("vault"));
}

TEST_F(LoadConfigTest, AVaultThatCannotServeFallsBackToTheCachedCopy) {
    struct Case {
        const char* name;
        std::optional<FakeVault::Mode> mode;  // none: nothing listens
    };
    const Case cases[] = {
        {"vault down", std::nullopt},
        {"login refused", FakeVault::Mode::refusesLogin},
        {"secret lacks a key", FakeVault::Mode::secretLacksAKey},
        {"secret not JSON", FakeVault::Mode::secretNotJson},
        {"secret past the reply cap", FakeVault::Mode::secretPastTheCap},
        {"secret refused after a re-login", FakeVault::Mode::secretForbidden},
    };
    for (const auto& c : cases) {
        // Each kind of failure runs twice, with and without a kept copy. Both runs get their own
        // folder and registry, so nothing cached in one can help the other.
        for (const bool cached : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (cached ? ", cached copy" : ", no cached copy"));
            test::TempFolder prefs;
            ServiceRegistry reg;
            auto localService = std::make_shared<LocalService>(std::make_shared<PreferencesStore>(prefs.path()));
            reg.registerInstance(localService);
            if (cached) localService->writeSecretFile(secretWith("cached"));

            std::unique_ptr<FakeVault> vault;
            // The address for the case without a vault: nothing listens on this port, so the
            // connection is refused. The other cases replace it with the address of their own
            // server.
            std::string url = "https://127.0.0.1:" + std::to_string(test::closedPort()) + "/v1/";
            if (c.mode) {
                vault = std::make_unique<FakeVault>(pki, *c.mode);
                url = vault->fake.baseUrl("v1/");
            }
            ApiInitializer initializer(reg, settingsFor(url));
            if (cached) {
                initializer.initializeVault();
                // The marker proves the source: in the cases where the vault does send a secret,
                // its values start with vault and must not show up here.
                EXPECT_EQ(toJson(reg.get<VaultEnvEntity>()), secretWith("cached"));
                EXPECT_EQ(toJson(localService->readSecretFile()), secretWith("cached"))
                    << "the cache is left as it was";
            } else {
                // With neither a usable vault nor a kept copy the start has to fail, and no partly
                // filled configuration may stay registered.
                EXPECT_THROW(initializer.initializeVault(), RecordReadError);
                EXPECT_FALSE(reg.isRegistered<VaultEnvEntity>());
            }
        }
    }
}

TEST_F(LoadConfigTest, AnUntrustedVaultCertificateCountsAsUnreachable) {
    FakeVault vault(pki, FakeVault::Mode::answers);
    cache("cached");
    auto settings = settingsFor(vault.fake.baseUrl("v1/"));
    // Without the test authority's file the client has no reason to accept the server's
    // certificate, so the TLS handshake fails before the password is sent.
    settings.caFile.clear();
    ApiInitializer(registry, settings).initializeVault();
    EXPECT_EQ(vault.logins, 0) << "nothing is sent over an unverified connection";
    EXPECT_EQ(registry.get<VaultEnvEntity>().env, "cached-ENV");
}

TEST_F(LoadConfigTest, ASecretReadRefusedWithTheCurrentTokenLogsInOnceMoreAndRetries) {
    FakeVault vault(pki, FakeVault::Mode::revokesFirstToken);
    ApiInitializer(registry, settingsFor(vault.fake.baseUrl("v1/"))).initializeVault();

    // The requests are login, refused read, login, accepted read. That makes two of each, with the
    // second login at index 2 and the accepted read last.
    EXPECT_EQ(vault.logins, 2);
    EXPECT_EQ(vault.fake.count("/v1/secret/tovix/data/tovix_pos"), 2u);
    const auto seen = vault.fake.requests();
    EXPECT_EQ(seen[2].target, "/v1/auth/userpass/login/pos%20user%2Fa");
    EXPECT_EQ(Json::parse(seen[2].body), Json({{"password", "vault-pass-1"}}));
    EXPECT_EQ(seen.back().header("X-Vault-Token"), "hvs.T2");
    EXPECT_EQ(registry.get<VaultEnvEntity>().env, "vault-ENV");
    // The kept login must be the second one, since the first token no longer opens anything.
    EXPECT_EQ(local->getVaultAuthenticationDto()->accessToken(), "hvs.T2");
}

TEST(LoadConfigService, FillsTheLoginsOmissions) {
    // Stands in for the vault and answers the login with whatever JSON the test sets, which allows
    // replies with missing parts.
    struct Repository : ApiVaultRepository {
        Json login;
        VaultAuthenticationDto loginVault(const std::string&, const std::string&) override {
            return fromJson<VaultAuthenticationDto>(login);
        }
        Json getSecretKey() override { return Json::object(); }
    };
    auto repository = std::make_shared<Repository>();
    // The token is null and the other two values are absent. The service turns them into an empty
    // token, a lease of 0 and false, so its callers get a value in each place.
    repository->login = Json{{"client_token", nullptr}};
    LoadConfigService service("u", "p", repository);
    EXPECT_EQ(service.loadEnvConfig(), (VaultAuthenticationDto{"", 0, false}));
}

}  // namespace
}  // namespace pos

namespace pos {
namespace {

TEST_F(LoadConfigTest, AMissingEnvFileEndsStartUpAfterTheConfigurationIsRegistered) {
    cache("cached");
    // A closed port makes the start use the kept copy, so the missing file is the only thing left
    // that can stop it.
    auto settings = settingsFor("https://127.0.0.1:" + std::to_string(test::closedPort()) + "/v1/");
    settings.envFile = (folder / "absent.env").string();
    EXPECT_THROW(ApiInitializer(registry, settings).initializeApi(), DotEnvError);
    EXPECT_TRUE(registry.isRegistered<VaultEnvEntity>());
    // The client for the store server is not registered, because start-up ended at the missing
    // file, before that step.
    EXPECT_FALSE(registry.isRegistered<HttpClient>(StoreServerClient::kInstanceName));
}

}  // namespace
}  // namespace pos
