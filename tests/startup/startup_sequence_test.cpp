/*
 * Breaks a register's deployment piece by piece and checks how start-up ends: the kind of the
 * StartupFailure, the words its message must hold, and the secrets that neither message nor log
 * may hold. A case gets its own RegisterDeployment, changes its files, settings or vault, and
 * test::failedStartUp then returns the failure. Pieces that start-up needs before the broken one
 * must work, so the order of its steps shapes the arrangements. The last test pins the first step
 * of that order.
 */
#include "startup/startup_sequence.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "application/register/local_service.h"
#include "domain/dtos/vault_env_dto.h"
#include "platform/preferences_store.h"
#include "platform/service_registry.h"
#include "startup/register_deployment.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"

namespace pos {
namespace {

using Kind = StartupFailure::Kind;
using test::RegisterDeployment;

std::string dbPort() { return std::to_string(test::closedPort()); }

struct StartUpCase {
    const char* name;
    std::function<void(RegisterDeployment&)> arrange;
    Kind kind;
    std::vector<std::string> mentions;  // besides the setting's value, filled in below
};

// Each failure rule ends start-up with one message that names what is
// missing and the setting that provides it.
TEST(StartupSequence, EachMissingPieceEndsStartUpWithItsMessage) {
    // A case has to supply whatever start-up asks for before the piece it breaks. The .env and
    // database cases therefore start the vault or leave a cached copy; without either they would
    // end with Kind::configuration, as the case that arranges nothing does.
    const std::vector<StartUpCase> cases = {
        {"no device id file",
         [](RegisterDeployment& d) { std::filesystem::remove(d.folder / "machine-id"); },
         Kind::deviceId,
         {"POS_DEVICE_ID_FILE", "machine-id", "/etc/machine-id"}},
        {"an empty device id file",
         [](RegisterDeployment& d) { std::ofstream(d.folder / "machine-id") << "\n"; },
         Kind::deviceId,
         {"POS_DEVICE_ID_FILE", "empty"}},
        {"an unreadable vault password file",
         [](RegisterDeployment& d) { d.settings["POS_VAULT_PASSWORD_FILE"] = (d.folder / "nowhere").string(); },
         Kind::settings,
         {"nowhere"}},
        {"a vault account of blanks only",
         [](RegisterDeployment& d) {
             d.startVault();
             // One blank, not an empty string, yet the message must say "is empty": a name of
             // blanks counts as no name.
             d.settings["POS_VAULT_USERNAME"] = " ";
         },
         Kind::settings,
         {"POS_VAULT_USERNAME", "is empty"}},
        {"a log level the register does not know",
         [](RegisterDeployment& d) { d.settings["POS_LOG_LEVEL"] = "WARN"; },
         Kind::settings,
         {"POS_LOG_LEVEL", "\"WARN\"", "trace, debug, info, warn, error, critical, off"}},
        {"an update feed that is no address",
         [](RegisterDeployment& d) { d.settings["POS_UPDATE_FEED_URL"] = "appcast.xml"; },
         Kind::settings,
         {"POS_UPDATE_FEED_URL", "https://"}},
        {"a vault password file that never ends",
         [](RegisterDeployment& d) { d.settings["POS_VAULT_PASSWORD_FILE"] = "/dev/zero"; },
         Kind::settings,
         {"POS_VAULT_PASSWORD_FILE", "/dev/zero", "not a regular file"}},
        {"a .env file other accounts may read",
         [](RegisterDeployment& d) {
             d.startVault();
             d.writeEnvFile(RegisterDeployment::database("127.0.0.1", "1", "store_db", "cashier", "DbPw-Distinct-1"));
             // Adding keeps the owner's bits; the default option would replace them and leave
             // 0044. The 0644 expected below is 0600 plus 0040 for the group and 0004 for others,
             // so the case also relies on writeEnvFile leaving the file at 0600.
             std::filesystem::permissions(d.folder / "register.env",
                                          std::filesystem::perms::group_read | std::filesystem::perms::others_read,
                                          std::filesystem::perm_options::add);
         },
         Kind::envFile,
         {"register.env", "(mode 0644)", "chmod 600", "モード 0600"}},
        {"a preferences folder that cannot be made",
         [](RegisterDeployment& d) {
             // No folder can be made beneath a regular file, not even by root, whom permission
             // bits would not stop.
             std::ofstream(d.folder / "plain-file") << "x";
             d.settings["POS_PREFERENCES_DIR"] = (d.folder / "plain-file" / "prefs").string();
         },
         Kind::preferences,
         {"POS_PREFERENCES_DIR", "plain-file"}},
        {"vault down and nothing cached",
         [](RegisterDeployment&) {},
         Kind::configuration,
         {"POS_VAULT_URL", "POS_VAULT_USERNAME", "POS_CA_FILE"}},
        {"vault down and no database server either: the vault is named first",
         [](RegisterDeployment& d) {
             d.writeEnvFile(RegisterDeployment::database("127.0.0.1", "1", "store_db", "cashier", "DbPw-Distinct-1"));
         },
         Kind::configuration,
         {"POS_VAULT_URL"}},
        {"vault refuses the account and nothing cached",
         [](RegisterDeployment& d) { d.startVault("another password"); },
         Kind::configuration,
         {"POS_VAULT_URL"}},
        {"vault answers, no .env file",
         [](RegisterDeployment& d) { d.startVault(); },
         Kind::envFile,
         {"POS_ENV_FILE", "register.env", "env.example"}},
        {"vault down with a cached copy, no .env file",
         [](RegisterDeployment& d) {
             d.startVault();
             ServiceRegistry first;  // ends at the .env file, with the configuration cached
             // The throw is checked, so a first start-up that unexpectedly got past the .env file
             // does not go unnoticed.
             EXPECT_THROW(StartupSequence(first, d.lookup()).initializeDependencies(), StartupFailure);
             // Stopped only now: had the vault been down earlier, nothing would be cached and the
             // case would end with Kind::configuration.
             d.stopVault();
         },
         Kind::envFile,
         {"POS_ENV_FILE"}},
        {"a .env file without the database password",
         [](RegisterDeployment& d) {
             d.startVault();
             auto values = RegisterDeployment::database("127.0.0.1", dbPort(), "pos", "cashier", "x");
             // The set is complete but for this one key, so the message has to name the password
             // and not some other gap.
             values.erase("DATABASE_PASSWORD");
             d.writeEnvFile(values);
         },
         Kind::envFile,
         {"DATABASE_PASSWORD", "register.env"}},
        {"no database server",
         [](RegisterDeployment& d) {
             d.startVault();
             // The password is an unusual word so that the search for secrets below cannot match
             // ordinary text by chance, as a password like "x" would.
             d.writeEnvFile(RegisterDeployment::database("127.0.0.1", "1", "store_db", "cashier", "DbPw-Distinct-1"));
         },
         Kind::database,
         {"127.0.0.1:1", "store_db", "cashier", "DATABASE_HOST", "DATABASE_PASSWORD", "register.env"}},
        {"no database server for a production register",
         [](RegisterDeployment& d) {
             d.startVault();
             std::map<std::string, std::string> values;
             // Only the prefixed names are written for the database, DATABASE_HOST as
             // PROD_DATABASE_HOST for example, and the message must name them in that form.
             for (auto [key, value] :
                  RegisterDeployment::database("127.0.0.1", "1", "store_db", "cashier", "DbPw-Distinct-1")) {
                 values["PROD_" + key] = value;
             }
             values["ENV"] = "prod";
             values["CLIENT_CERT"] = values["CLIENT_KEY"] = "[]";
             d.writeEnvFile(values);
         },
         Kind::database,
         {"PROD_DATABASE_HOST", "PROD_DATABASE_PORT"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RegisterDeployment deployment;
        c.arrange(deployment);
        // Capturing starts after arrange, so the log holds just the start-up under test and not
        // the earlier one that the cached-copy case runs.
        test::LogCapture log;
        const StartupFailure failure = test::failedStartUp(deployment);
        const std::string message = failure.what();
        EXPECT_EQ(failure.kind(), c.kind) << message;
        for (const auto& text : c.mentions) EXPECT_NE(message.find(text), std::string::npos) << text << "\n" << message;
        EXPECT_NE(message.find("\n\n"), std::string::npos) << "the Japanese text, then the English";
        // The log must hold the whole message in one piece, both languages included.
        EXPECT_NE(log.text().find("start-up ended: " + message), std::string::npos) << "written to the debug log";
        for (const char* secret :
             {RegisterDeployment::kVaultPassword, "DbPw-Distinct-1", RegisterDeployment::kApiToken}) {
            EXPECT_EQ(message.find(secret), std::string::npos) << secret;
            EXPECT_EQ(log.text().find(secret), std::string::npos) << secret;
        }
    }
}

// With the vault down, the message says what became of the cached copy:
// none kept, or one kept that does not read. A readable one starts the
// register, which then goes on to the next piece (here the missing .env file).
TEST(StartupSequence, AVaultOutageSaysWhetherACachedCopyIsKept) {
    struct CacheCase {
        const char* name;
        std::optional<std::string> cached;  // the stored text; none: nothing stored
        Kind kind;
        std::vector<std::string> mentions;
        // Texts that belong to another outcome; without them a message claiming both that no copy
        // exists and that it cannot be read would pass.
        std::vector<std::string> absent;
    };
    // No case starts the vault, so the stored text alone decides. The second text stops after the
    // colon, where a JSON parser still needs a value.
    const CacheCase cases[] = {
        {"nothing cached",
         std::nullopt,
         Kind::configuration,
         {"no copy is kept from an earlier start", "前回の起動時の設定も残っていません", "POS_VAULT_URL"},
         {"JSON", "cannot be read", "env_key"}},
        {"a cached copy that is not JSON",
         "{\"VERSION\": ",
         Kind::configuration,
         {"the copy kept from an earlier start cannot be read", "env_key is not JSON", "読めません", "POS_VAULT_URL"},
         {"no copy is kept"}},
        {"a readable cached copy", RegisterDeployment::secret().dump(), Kind::envFile, {"POS_ENV_FILE"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RegisterDeployment deployment;
        // Written before start-up, under the key that LocalService names. The store is a
        // temporary, gone at the end of the statement, so it is not open beside the one start-up
        // uses.
        if (c.cached) PreferencesStore(deployment.folder / "prefs").setString(LocalService::kEnvKey, *c.cached);
        const StartupFailure failure = test::failedStartUp(deployment);
        const std::string message = failure.what();
        EXPECT_EQ(failure.kind(), c.kind) << message;
        for (const auto& text : c.mentions) EXPECT_NE(message.find(text), std::string::npos) << text << "\n" << message;
        for (const auto& text : c.absent) EXPECT_EQ(message.find(text), std::string::npos) << text << "\n" << message;
    }
}

// The device id is read before anything is asked of the network, so a
// machine without one ends start-up at once, whatever the vault does.
TEST(StartupSequence, ReadsTheDeviceIdBeforeAskingTheVault) {
    RegisterDeployment deployment;
    // The vault must be up for the empty request list below to prove that start-up did not ask.
    deployment.startVault();
    std::filesystem::remove(deployment.folder / "machine-id");
    EXPECT_EQ(test::failedStartUp(deployment).kind(), Kind::deviceId);
    EXPECT_TRUE(deployment.vaultServer->requests().empty());
    // The preferences folder is not made either, so the device id also comes before that step.
    EXPECT_FALSE(std::filesystem::exists(deployment.folder / "prefs"));
}

}  // namespace
}  // namespace pos
