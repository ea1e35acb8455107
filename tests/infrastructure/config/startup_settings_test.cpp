#include "infrastructure/config/startup_settings.h"

#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace pos {
namespace {

StartupSettings settingsFrom(const std::map<std::string, std::string>& env) {
    return StartupSettings::fromEnvironment([&](const char* name) -> const char* {
        const auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    });
}

TEST(StartupSettings, ReadsTheDeploymentSettingsFromTheEnvironment) {
    test::TempFolder folder;
    const auto passwordFile = folder / "vault.pw";
    std::ofstream(passwordFile) << "pw from file\n";

    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        std::string password;
        long timeoutMs;
        std::size_t replyCap;
    };
    const Case cases[] = {
        {"password in a file wins",
         {{"POS_VAULT_PASSWORD_FILE", passwordFile.string()}, {"POS_VAULT_PASSWORD", "env pw"}},
         "pw from file",
         30'000,
         std::size_t{16} * 1024 * 1024},
        {"password in the environment",
         {{"POS_VAULT_PASSWORD", "env pw"}, {"POS_HTTP_TIMEOUT_MS", "1500"}, {"POS_HTTP_MAX_REPLY_BYTES", "65536"}},
         "env pw",
         1500,
         65536},
        {"nothing set",
         {{"POS_HTTP_TIMEOUT_MS", "soon"}, {"POS_HTTP_MAX_REPLY_BYTES", "0"}},
         "",
         30'000,
         std::size_t{16} * 1024 * 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto env = c.env;
        env["POS_PREFERENCES_DIR"] = folder.path().string();
        const auto settings = settingsFrom(env);
        EXPECT_EQ(settings.vaultPassword, c.password);
        EXPECT_EQ(settings.httpTimeout.count(), c.timeoutMs);
        EXPECT_EQ(settings.httpMaxReplyBytes, c.replyCap);
        EXPECT_EQ(settings.preferencesFolder, folder.path().string());
    }
    EXPECT_THROW(settingsFrom({{"POS_VAULT_PASSWORD_FILE", (folder / "absent").string()}}), std::runtime_error);
}

TEST(StartupSettings, DatabaseLimitsHaveDefaultsAndTakeOnlyPositiveWholeNumbers) {
    const auto defaults = settingsFrom({}).databaseLimits;
    EXPECT_EQ(defaults.connectTimeout, std::chrono::seconds(10));
    EXPECT_EQ(defaults.statementTimeout, std::chrono::milliseconds(30'000));
    EXPECT_EQ(defaults.keepaliveIdle, std::chrono::seconds(10));
    EXPECT_EQ(defaults.keepaliveInterval, std::chrono::seconds(5));
    EXPECT_EQ(defaults.keepaliveCount, 3);

    const auto set = settingsFrom({{"POS_DB_CONNECT_TIMEOUT_S", "4"},
                                   {"POS_DB_STATEMENT_TIMEOUT_MS", "2500"},
                                   {"POS_DB_KEEPALIVE_IDLE_S", "30"},
                                   {"POS_DB_KEEPALIVE_INTERVAL_S", "2"},
                                   {"POS_DB_KEEPALIVE_COUNT", "6"}})
                         .databaseLimits;
    EXPECT_EQ(set.connectTimeout, std::chrono::seconds(4));
    EXPECT_EQ(set.statementTimeout, std::chrono::milliseconds(2500));
    EXPECT_EQ(set.keepaliveIdle, std::chrono::seconds(30));
    EXPECT_EQ(set.keepaliveInterval, std::chrono::seconds(2));
    EXPECT_EQ(set.keepaliveCount, 6);

    for (const char* unusable : {"0", "-5", "2.5", "10s", "", "99999999999999999999"}) {
        SCOPED_TRACE(unusable);
        const auto kept = settingsFrom({{"POS_DB_STATEMENT_TIMEOUT_MS", unusable}}).databaseLimits;
        EXPECT_EQ(kept.statementTimeout, defaults.statementTimeout);
    }
}

}  // namespace
}  // namespace pos
