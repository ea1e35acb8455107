#include "infrastructure/http/secure_address.h"

#include <string>

#include <gtest/gtest.h>

#include "application/register/local_service.h"
#include "infrastructure/config/flavor.h"
#include "infrastructure/http/http_client.h"
#include "infrastructure/http/store_server_client.h"
#include "platform/preferences_store.h"
#include "platform/service_registry.h"
#include "startup/api_initializer.h"
#include "support/fake_http_server.h"
#include "support/temp_folder.h"

namespace pos {
namespace {

TEST(SecureAddress, HttpsAnywhereAndPlainHttpOnlyToThisMachine) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://vault.example:8200/v1/", true},
        {"https://203.0.113.7/api/", true},
        {"http://127.0.0.1:8200/v1/", true},
        {"http://127.10.0.3/", true},
        {"http://localhost:3000/api/", true},
        {"http://[::1]:3000/", true},
        {"http://vault.example:8200/v1/", false},
        {"http://192.168.1.20/api/", false},
        {"http://127.0.0.1.example.com/", false},  // a name that only starts like loopback
        {"http://localhost.example.com/", false},
        {"http://user:secret@203.0.113.7/", false},
        {"ftp://127.0.0.1/", false},
        {"vault.example/v1/", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        if (c.allowed) {
            EXPECT_NO_THROW(requireSecureAddress(c.url, "POS_VAULT_URL"));
            continue;
        }
        try {
            requireSecureAddress(c.url, "POS_VAULT_URL");
            ADD_FAILURE() << "an address in the clear was accepted";
        } catch (const InsecureAddressError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("POS_VAULT_URL"), std::string::npos) << message;
            EXPECT_EQ(message.find("secret"), std::string::npos) << "no credentials in the message: " << message;
        }
    }
}

TEST(SecureAddress, ClientsThatCarrySecretsRefuseAPlainAddressBeforeSendingAnything) {
    test::FakeHttpServer local;
    local.on("GET", "/api/ping",
             [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
    local.start();

    Flavor flavor;
    flavor.env = "prod";
    flavor.apiToken = "token";
    flavor.baseUrl = "http://store.example/api/";
    try {
        StoreServerClient::build(flavor, StartupSettings{});
        FAIL() << "the store server's client took a plain address";
    } catch (const InsecureAddressError& e) {
        EXPECT_NE(std::string(e.what()).find("BASE_URL_PROD"), std::string::npos) << e.what();
    }

    // To this machine plain http is allowed; a request to another host in the
    // clear is refused even when the base address is fine.
    flavor.baseUrl = local.baseUrl("api/");
    const auto client = StoreServerClient::build(flavor, StartupSettings{});
    EXPECT_EQ(client->get("ping").status, 200);
    EXPECT_THROW(client->get("http://192.0.2.10/api/ping"), InsecureAddressError);
    EXPECT_EQ(local.requests().size(), 1u);

    // A client without secrets keeps any address.
    HttpClientOptions plain;
    plain.baseUrl = "http://192.0.2.10/";
    EXPECT_NO_THROW(HttpClient{plain});
}

TEST(SecureAddress, StartUpRefusesAPlainVaultAddressNamingItsSetting) {
    test::TempFolder folder;
    ServiceRegistry registry;
    registry.registerInstance(std::make_shared<LocalService>(std::make_shared<PreferencesStore>(folder / "prefs")));
    StartupSettings settings;
    settings.vaultUrl = "http://vault.example:8200/v1/";
    try {
        ApiInitializer(registry, settings).initializeVault();
        FAIL() << "a plain vault address was accepted";
    } catch (const InsecureAddressError& e) {
        EXPECT_NE(std::string(e.what()).find("POS_VAULT_URL"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace pos
