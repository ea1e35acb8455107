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
    };
    const Case cases[] = {
        {"password in a file wins",
         {{"POS_VAULT_PASSWORD_FILE", passwordFile.string()}, {"POS_VAULT_PASSWORD", "env pw"}},
         "pw from file",
         30'000},
        {"password in the environment",
         {{"POS_VAULT_PASSWORD", "env pw"}, {"POS_HTTP_TIMEOUT_MS", "1500"}},
         "env pw",
         1500},
        {"nothing set", {{"POS_HTTP_TIMEOUT_MS", "soon"}}, "", 30'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto env = c.env;
        env["POS_PREFERENCES_DIR"] = folder.path().string();
        const auto settings = settingsFrom(env);
        EXPECT_EQ(settings.vaultPassword, c.password);
        EXPECT_EQ(settings.httpTimeout.count(), c.timeoutMs);
        EXPECT_EQ(settings.preferencesFolder, folder.path().string());
    }
    EXPECT_THROW(settingsFrom({{"POS_VAULT_PASSWORD_FILE", (folder / "absent").string()}}), std::runtime_error);
}

}  // namespace
}  // namespace pos
