/*
 * Checks how the deployment settings are read at start-up: defaults, accepted ranges, and the
 * files that some settings name. StartupSettings::fromEnvironment gets its values through a lookup
 * function, so the tests supply them from a map and leave the environment of the process alone.
 * Most calls go through settingsFrom, which adds a vault account, because without one every start
 * is refused before anything else could be shown. Refusals are checked for the setting they name
 * and for the text that tells the operator what to change, in Japanese and English.
 */
#include "infrastructure/config/startup_settings.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "infrastructure/config/setting_value.h"
#include "platform/debug_log.h"
#include "platform/time_limit.h"
#include "support/named_pipe.h"
#include "support/temp_folder.h"
#include "support/test_pki.h"

namespace pos {
namespace {

// The settings of `given`, with the vault account that every start needs unless given.
StartupSettings settingsFrom(const std::map<std::string, std::string>& given) {
    std::map<std::string, std::string> env = given;
    // emplace does not overwrite, so an account named by the test stays as given.
    env.emplace("POS_VAULT_USERNAME", "pos-register");
    // A null pointer stands for an unset variable, as with getenv. The other pointers lead into
    // env and are valid only until this function returns.
    return StartupSettings::fromEnvironment([&](const char* name) -> const char* {
        const auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    });
}

TEST(StartupSettings, ReadsTheDeploymentSettingsFromTheEnvironment) {
    test::TempFolder folder;
    const auto passwordFile = folder / "vault.pw";
    // The line end is not part of the password, but the blanks inside it are: the expected text is
    // "pw from file".
    std::ofstream(passwordFile) << "pw from file\n";
    // A password file that other accounts may read would be refused, so the mode is narrowed
    // before the settings are read.
    std::filesystem::permissions(passwordFile, std::filesystem::perms::owner_read,
                                 std::filesystem::perm_options::replace);

    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        std::string password;
        long timeoutMs;
        std::size_t replyCap;
    };
    // The first case sets both passwords to show that the file has priority. A variable set to
    // empty text counts as unset, so the last case gets the 30 s limit and the cap of 16 * 1024 *
    // 1024 = 16777216 bytes, and its empty log level is accepted. A missing password gives empty
    // text and no refusal, unlike a missing account.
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
        {"nothing set, or set empty",
         {{"POS_HTTP_TIMEOUT_MS", ""}, {"POS_HTTP_MAX_REPLY_BYTES", ""}, {"POS_LOG_LEVEL", ""}},
         "",
         30'000,
         std::size_t{16} * 1024 * 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto env = c.env;
        // Set in every case, so the folder is checked alongside each combination of the others.
        env["POS_PREFERENCES_DIR"] = folder.path().string();
        const auto settings = settingsFrom(env);
        EXPECT_EQ(settings.vaultPassword, c.password);
        EXPECT_EQ(settings.httpTimeout.count(), c.timeoutMs);
        EXPECT_EQ(settings.httpMaxReplyBytes, c.replyCap);
        EXPECT_EQ(settings.preferencesFolder, folder.path().string());
    }
}

TEST(StartupSettings, DatabaseLimitsHaveDefaultsAndTakeWholeNumbers) {
    // Copies the limits out of the temporary settings, which are gone after this statement.
    const auto defaults = settingsFrom({}).databaseLimits;
    EXPECT_EQ(defaults.connectTimeout, std::chrono::seconds(10));
    EXPECT_EQ(defaults.statementTimeout, std::chrono::milliseconds(30'000));
    EXPECT_EQ(defaults.keepaliveIdle, std::chrono::seconds(10));
    EXPECT_EQ(defaults.keepaliveInterval, std::chrono::seconds(5));
    EXPECT_EQ(defaults.keepaliveCount, 3);

    // The five numbers differ from the defaults and from each other, so two settings read into
    // each other's field would be noticed. The endings _S and _MS give the unit: 4 is seconds,
    // 2500 is milliseconds.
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
}

// A value the register does not understand stops start-up with a message
// that names the setting and the values it takes; none is silently dropped
// (an unknown log level would otherwise silence every line).
TEST(StartupSettings, AValueTheRegisterDoesNotUnderstandIsRefusedNamingTheSettingAndItsValues) {
    struct Case {
        const char* setting;
        const char* value;
        // Texts that the message must contain, each one of them.
        std::vector<std::string> takes;
    };
    // The message carries both languages, so each range is looked for in both. The two keepalive
    // ranges are narrower than the general one, which ends at 2^31 - 1.
    const std::vector<std::string> number = {"a whole number from 1 to 2147483647", "1 から 2147483647 までの整数"};
    const std::vector<std::string> keepaliveSeconds = {"a whole number from 1 to 32767", "1 から 32767 までの整数"};
    const std::vector<std::string> keepaliveCount = {"a whole number from 1 to 127", "1 から 127 までの整数"};
    const std::vector<std::string> levels = {"one of trace, debug, info, warn, error, critical, off",
                                             "trace、debug、info、warn、error、critical、off のいずれか"};
    // Level names must match exactly: capitals, a longer form or a leading blank are refused.
    // Numbers are plain digits, so a sign, a fraction, a unit or a blank is refused as well, and
    // so is 0. The number of 20 digits does not fit in 64 bits and must not wrap into the range.
    // The three addresses lack a scheme, the closing slash and a host, in that order.
    const Case cases[] = {
        {"POS_LOG_LEVEL", "WARN", levels},
        {"POS_LOG_LEVEL", "warning", levels},
        {"POS_LOG_LEVEL", " info", levels},
        {"POS_HTTP_TIMEOUT_MS", "soon", number},
        {"POS_HTTP_TIMEOUT_MS", "0", number},
        {"POS_HTTP_MAX_REPLY_BYTES", "-5", number},
        {"POS_DB_CONNECT_TIMEOUT_S", "2.5", number},
        {"POS_DB_STATEMENT_TIMEOUT_MS", "10s", number},
        {"POS_DB_KEEPALIVE_IDLE_S", "+10", keepaliveSeconds},
        {"POS_DB_KEEPALIVE_INTERVAL_S", " 5", keepaliveSeconds},
        {"POS_DB_KEEPALIVE_COUNT", "2147483648", keepaliveCount},
        {"POS_DB_KEEPALIVE_COUNT", "99999999999999999999", keepaliveCount},
        // Past the kernel's limits: refused here, not blamed on the database host at connect.
        {"POS_DB_KEEPALIVE_IDLE_S", "40000", keepaliveSeconds},
        {"POS_DB_KEEPALIVE_IDLE_S", "32768", keepaliveSeconds},
        {"POS_DB_KEEPALIVE_INTERVAL_S", "32768", keepaliveSeconds},
        {"POS_DB_KEEPALIVE_COUNT", "128", keepaliveCount},
        {"POS_VAULT_URL", "vault.example:8200/v1/", {"ending in \"/\"", "https://"}},
        {"POS_VAULT_URL", "https://vault.example:8200/v1", {"ending in \"/\""}},
        {"POS_VAULT_URL", "https:///v1/", {"https://"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + "=" + c.value);
        try {
            settingsFrom({{c.setting, c.value}});
            ADD_FAILURE() << "accepted";
        } catch (const SettingValueError& e) {
            const std::string message = e.what();
            EXPECT_EQ(e.setting(), c.setting);
            // The value is quoted as it was given, so that a stray blank can be seen: " info"
            // appears with its blank between the quotes.
            EXPECT_NE(message.find(std::string("\"") + c.value + "\""), std::string::npos) << message;
            EXPECT_NE(message.find("\n\n"), std::string::npos) << "the Japanese text, then the English";
            for (const auto& text : c.takes)
                EXPECT_NE(message.find(text), std::string::npos) << text << "\n" << message;
        }
    }
    // The vault account the README calls required: none is refused naming it,
    // and so is one of blanks only, which the vault would answer with "not found".
    for (const char* none : {"", static_cast<const char*>(nullptr), " ", " \t\r\n", "\u3000", "\xc2\xa0"}) {
        // The last two values are the ideographic space and the no-break space, so blanks outside
        // ASCII count as well. The unset case is a null pointer, which must not be made into a
        // string.
        SCOPED_TRACE(none ? std::string("\"") + none + "\"" : "unset");
        try {
            // Calls fromEnvironment directly, because settingsFrom would fill in an account for
            // the unset case.
            StartupSettings::fromEnvironment([none](const char* name) -> const char* {
                return std::string(name) == "POS_VAULT_USERNAME" ? none : nullptr;
            });
            ADD_FAILURE() << "started without a vault account";
        } catch (const SettingError& e) {
            EXPECT_EQ(e.setting(), "POS_VAULT_USERNAME");
            EXPECT_NE(std::string(e.what()).find("POS_VAULT_USERNAME is empty"), std::string::npos) << e.what();
        }
    }
    // A name with a blank inside is the vault's to judge.
    EXPECT_EQ(settingsFrom({{"POS_VAULT_USERNAME", "store 12"}}).vaultUsername, "store 12");
    // Each of the names it lists is taken.
    for (const char* level : kLogLevelNames) EXPECT_NO_THROW(settingsFrom({{"POS_LOG_LEVEL", level}})) << level;
    // The upper limits are themselves accepted: 32767 and 127 pass here, while 32768 and 128 are
    // refused above.
    const auto largest = settingsFrom({{"POS_DB_KEEPALIVE_IDLE_S", "32767"},
                                       {"POS_DB_KEEPALIVE_INTERVAL_S", "32767"},
                                       {"POS_DB_KEEPALIVE_COUNT", "127"}})
                             .databaseLimits;
    EXPECT_EQ(largest.keepaliveIdle, std::chrono::seconds(32767));
    EXPECT_EQ(largest.keepaliveInterval, std::chrono::seconds(32767));
    EXPECT_EQ(largest.keepaliveCount, 127);
    EXPECT_EQ(settingsFrom({{"POS_HTTP_TIMEOUT_MS", "2147483647"}}).httpTimeout, std::chrono::milliseconds(2147483647));
    // Plain http is accepted for this loopback host, and the text is kept as given.
    EXPECT_EQ(settingsFrom({{"POS_VAULT_URL", "http://127.0.0.1:8200/v1/"}}).vaultUrl, "http://127.0.0.1:8200/v1/");
}

// The files the settings name are read as the .env file is: bounded, a
// regular file only, and the vault password's readable by its owner alone;
// anything else is refused with a message naming the setting and the file,
// instead of growing the process without end (/dev/zero) or hanging start-up
// (a FIFO).
TEST(StartupSettings, FilesOfTheSettingsAreReadBoundedAndOnlyWhenRegular) {
    test::TempFolder folder;
    const test::NamedPipe pipe(folder / "fifo");
    // Writes one file and returns its path. The stream closes before the mode is set, so a mode
    // without write access could not get in the way of the content.
    const auto write = [&](const std::string& name, const std::string& text, std::filesystem::perms mode) {
        std::ofstream(folder / name) << text;
        std::filesystem::permissions(folder / name, mode, std::filesystem::perm_options::replace);
        return (folder / name).string();
    };
    using std::filesystem::perms;
    const auto owner = perms::owner_read | perms::owner_write;
    const std::string password = write("pw", "secret\n", owner);
    // Owner read and write plus read for group and others makes 0644, the mode that the message
    // has to report.
    const std::string exposed = write("pw-exposed", "secret\n", owner | perms::group_read | perms::others_read);
    // One byte past the limit, so 65537 bytes are the smallest size to be refused.
    const std::string large = write("pw-large", std::string(StartupSettings::kMaxPasswordFileBytes + 1, 'x'), owner);
    const auto pki = test::TestPki::make(folder.path());
    const std::string authority = pki.caFile;
    // Has the opening line of a certificate and nothing after it, so looking for that line alone
    // would wrongly accept it. Others may read it, as certificates are public, and the refusal has
    // to be about its content.
    const std::string headerOnly = write("header.pem", "-----BEGIN CERTIFICATE-----\n", owner | perms::others_read);
    // A real file from the test authority, but a key and not a certificate: being readable does
    // not make it an authority.
    const std::string key = pki.serverKeyFile;
    const std::string empty = write("empty.pem", "", owner | perms::others_read);

    struct Case {
        const char* setting;
        std::string path;
        std::vector<std::string> mentions;
    };
    // Both kinds of file go through the checks on kind and presence. The size and mode cases are
    // about the password, while the last four get as far as the content and find no certificate.
    // The exposed password's message also has to give the command that closes the file.
    const Case cases[] = {
        {"POS_VAULT_PASSWORD_FILE", "/dev/zero", {"is a device, not a regular file"}},
        {"POS_VAULT_PASSWORD_FILE", pipe.path().string(), {"is a named pipe, not a regular file"}},
        {"POS_VAULT_PASSWORD_FILE", folder.path().string(), {"is a folder, not a regular file"}},
        {"POS_VAULT_PASSWORD_FILE", (folder / "absent").string(), {"is missing or cannot be read"}},
        {"POS_VAULT_PASSWORD_FILE", large, {"is larger than 65536 bytes"}},
        {"POS_VAULT_PASSWORD_FILE", exposed, {"(mode 0644)", "chmod 600 " + exposed, "モード 0644"}},
        {"POS_CA_FILE", "/dev/zero", {"is a device, not a regular file"}},
        {"POS_CA_FILE", pipe.path().string(), {"is a named pipe, not a regular file"}},
        {"POS_DB_CA_FILE", "/dev/zero", {"is a device, not a regular file"}},
        {"POS_DB_CA_FILE", (folder / "absent.pem").string(), {"is missing or cannot be read"}},
        // Read, but no authority in it: refused here, not at every call to the store server.
        {"POS_CA_FILE", headerOnly, {"holds no certificate", "証明書がありません"}},
        {"POS_CA_FILE", key, {"holds no certificate"}},
        {"POS_CA_FILE", empty, {"holds no certificate"}},
        {"POS_DB_CA_FILE", headerOnly, {"holds no certificate"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + "=" + c.path);
        std::string message;
        try {
            // On a thread of its own: a reader stuck on the file fails the case instead of the whole run.
            callWithTimeLimit(
                std::chrono::seconds(10),
                [&] {
                    return settingsFrom({{c.setting, c.path}});
                },
                "reading");
            ADD_FAILURE() << "accepted";
        } catch (const SettingError& e) {
            message = e.what();
            EXPECT_EQ(e.setting(), c.setting);
        } catch (const TimeLimitExceeded&) {
            ADD_FAILURE() << "still reading after 10 s";
        }
        // Empty when the settings were accepted or the read timed out; the case has failed already
        // and there is no message to look into.
        if (message.empty()) continue;
        EXPECT_NE(message.find(c.path), std::string::npos) << message;
        for (const auto& text : c.mentions) EXPECT_NE(message.find(text), std::string::npos) << text << "\n" << message;
    }

    // All three files are accepted together. The password setting yields the content of its file
    // without the line end, while the two authority settings keep the path and not the content.
    const auto settings = settingsFrom(
        {{"POS_VAULT_PASSWORD_FILE", password}, {"POS_CA_FILE", authority}, {"POS_DB_CA_FILE", authority}});
    EXPECT_EQ(settings.vaultPassword, "secret");
    EXPECT_EQ(settings.caFile, authority);
    EXPECT_EQ(settings.databaseCaFile, authority);
}

}  // namespace
}  // namespace pos
