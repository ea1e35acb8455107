/*
 * Checks a key-value store that keeps its values sealed in preferences.json, with the key in a
 * separate file in the same folder. Most tests write through one store, close it, sometimes damage
 * the files, and then open a second store, so that what is read comes from disk and not from
 * memory. They expect a damaged value to fail when it is read, but a damaged or irregular file to
 * fail when the store is opened. Each test, or each case of a table, works in its own temporary
 * folder.
 */
#include "platform/preferences_store.h"

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/time_limit.h"
#include "support/file_replacements.h"
#include "support/named_pipe.h"
#include "support/temp_folder.h"

namespace pos {
namespace {

// Reads the raw bytes as they are on disk. A file that cannot be opened gives an empty string, not
// an error.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The struct starts zeroed, so a failed stat gives mode 0 and no expected mode matches it. The
// mask drops the file type and keeps the permission bits.
unsigned modeOf(const std::filesystem::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 0777;
}

TEST(PreferencesStore, KeepsValuesAcrossReopeningAndNeverInClearText) {
    test::TempFolder folder;
    const std::string secret = R"({"client_token":"hvs.CLEAR-TEXT-CHECK"})";
    {
        PreferencesStore store(folder.path());
        store.setString("vault_key_auth", secret);
        // An empty string is a value of its own: it must come back as "", while a key that was
        // never set gives nullopt.
        store.setString("other", "");
    }
    PreferencesStore reopened(folder.path());
    EXPECT_EQ(reopened.getString("vault_key_auth"), secret);
    EXPECT_EQ(reopened.getString("other"), "");
    EXPECT_EQ(reopened.getString("absent"), std::nullopt);
    // Only the marker is searched for. The whole secret contains quotes, which JSON would escape,
    // so a search for all of it could miss clear text.
    EXPECT_EQ(fileText(reopened.filePath()).find("CLEAR-TEXT-CHECK"), std::string::npos);
    EXPECT_EQ(modeOf(reopened.filePath()), 0600u);
    EXPECT_EQ(modeOf(reopened.keyPath()), 0600u);
    EXPECT_EQ(modeOf(folder.path()), 0700u);
}

TEST(PreferencesStore, ClearRemovesEveryKeyForGood) {
    test::TempFolder folder;
    {
        PreferencesStore store(folder.path());
        store.setString("key_auth", "a");
        store.setString("env_key", "b");
        store.clear();
        // This reads the open store; the check after reopening shows that the file was emptied
        // too.
        EXPECT_FALSE(store.containsKey("key_auth"));
    }
    PreferencesStore reopened(folder.path());
    EXPECT_FALSE(reopened.containsKey("env_key"));
}

TEST(PreferencesStore, RemoveDropsTheNamedKeysForGoodAndKeepsTheOthers) {
    test::TempFolder folder;
    {
        PreferencesStore store(folder.path());
        store.setString("key_auth", "a");
        store.setString("vault_key_auth", "b");
        store.setString("env_key", "c");
        // Naming a key that the store does not hold is no error and does not keep the other keys
        // from being removed.
        store.remove({"key_auth", "vault_key_auth", "absent"});
        EXPECT_FALSE(store.containsKey("key_auth"));
    }
    PreferencesStore reopened(folder.path());
    EXPECT_FALSE(reopened.containsKey("key_auth"));
    EXPECT_FALSE(reopened.containsKey("vault_key_auth"));
    EXPECT_EQ(reopened.getString("env_key"), "c");
}

// Start-up saves the vault's login and the configuration at each start, most
// days unchanged: only a change costs a write and its fsync.
TEST(PreferencesStore, OnlyAValueItDoesNotHoldYetIsWritten) {
    struct Case {
        const char* name;
        std::string value;
        bool movedIn;  // the stored value is another key's, so it does not open here
        int writes;
    };
    const Case cases[] = {
        {"the value it holds", "the configuration", false, 0},
        {"another value", "a new configuration", false, 1},
        {"an empty value", "", false, 1},
        {"the text of a stored value that does not open", "the login", true, 1},
    };
    // The last case has the store hold the sealed text of "the login" under the wrong key and then
    // sets "the login". Comparing the text without regard to the key would skip the write and
    // leave a value that never opens.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        {
            PreferencesStore store(folder.path());
            store.setString("key_auth", "the login");
            store.setString("env_key", "the configuration");
        }
        // The file is edited while no store is open, so the next one reads the swapped value from
        // disk.
        if (c.movedIn) {
            auto json = nlohmann::json::parse(fileText(folder / "preferences.json"));
            json["env_key"] = json["key_auth"];
            std::ofstream(folder / "preferences.json") << json.dump();
        }
        PreferencesStore store(folder.path());
        // Counting starts after the store is open, so the writes made while preparing the case are
        // left out.
        test::FileReplacements writes(folder.path(), "preferences.json");
        store.setString("env_key", c.value);
        EXPECT_EQ(writes.count(), c.writes);
        // A fresh store reads the value back, which shows that the file holds it even when no
        // write was counted.
        EXPECT_EQ(PreferencesStore(folder.path()).getString("env_key"), c.value);
    }
}

// A sealed value is bound to its key and its exact bytes. Each case breaks one of these from
// outside the store.
TEST(PreferencesStore, AValueThatWasTamperedWithOrMovedDoesNotOpen) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> damage;
    };
    const Case cases[] = {
        {"value moved to another key",
         [](const std::filesystem::path& file) {
             auto text = fileText(file);
             auto json = nlohmann::json::parse(text);
             json["env_key"] = json["key_auth"];
             std::ofstream(file) << json.dump();
         }},
        {"ciphertext changed",
         [](const std::filesystem::path& file) {
             auto json = nlohmann::json::parse(fileText(file));
             std::string v = json["env_key"];
             // Index 10 lies behind the three characters of the "v1:" prefix, so the form stays
             // valid while the sealed bytes change. An 'A' becomes 'B' and anything else becomes
             // 'A', so the character differs whatever was there.
             v[10] = v[10] == 'A' ? 'B' : 'A';
             json["env_key"] = v;
             std::ofstream(file) << json.dump();
         }},
        {"clear text written in",
         [](const std::filesystem::path& file) {
             auto json = nlohmann::json::parse(fileText(file));
             // Text without the sealed form must be refused, not handed back as if it were an old
             // unsealed value.
             json["env_key"] = "{}";
             std::ofstream(file) << json.dump();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        {
            PreferencesStore store(folder.path());
            store.setString("key_auth", "the login");
            store.setString("env_key", "the configuration");
        }
        c.damage(folder / "preferences.json");
        // Opening succeeds despite the damage. The error comes only from reading the damaged key,
        // and the other key stays readable.
        PreferencesStore reopened(folder.path());
        EXPECT_THROW(reopened.getString("env_key"), PreferencesError);
        EXPECT_EQ(reopened.getString("key_auth"), "the login");
    }
}

TEST(PreferencesStore, EveryMalformedSealedValueGivesTheStoresOwnError) {
    // Hand-written values of the sealed form that no seal made: each must fail
    // as PreferencesError, never as a standard-library error.
    const char* values[] = {"v1:====",
                            "v1:===",
                            "v1:=",
                            "v1:",
                            "v1:A===",
                            "v1:AA==",
                            "v1:AAA=",
                            "v1:AAAA",
                            "v1:****",
                            "v1:AAAAA",
                            "v1:A=AA",
                            "v1:==AA",
                            "v2:AAAA",
                            "",
                            "v1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==",
                            "v1:\xff\xfe\xfd\xfc"};
    for (const char* value : values) {
        SCOPED_TRACE(value);
        test::TempFolder folder;
        { PreferencesStore store(folder.path()); }
        // The last value is not valid UTF-8, and dump throws on that by default. The replace
        // handler writes replacement characters instead, so the case gets as far as the store.
        std::ofstream(folder / "preferences.json")
            << nlohmann::json{{"env_key", value}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        PreferencesStore reopened(folder.path());
        EXPECT_THROW(reopened.getString("env_key"), PreferencesError);
    }
}

TEST(PreferencesStore, AnotherKeyFileCannotOpenTheValues) {
    test::TempFolder folder;
    {
        PreferencesStore store(folder.path());
        store.setString("key_auth", "x");
    }
    // With its key file gone the store still opens, but under a new key, so the old value fails on
    // reading and is not reported as absent.
    std::filesystem::remove(folder / "preferences.key");
    PreferencesStore withNewKey(folder.path());
    EXPECT_THROW(withNewKey.getString("key_auth"), PreferencesError);
}

TEST(PreferencesStore, ADamagedFileIsReportedNotReplaced) {
    test::TempFolder folder;
    { PreferencesStore store(folder.path()); }
    std::ofstream(folder / "preferences.json") << "{not json";
    // The constructor itself must throw. The unchanged text checked next shows that the damaged
    // file was not overwritten with an empty store, which would lose whatever could still be
    // rescued.
    EXPECT_THROW(PreferencesStore{folder.path()}, PreferencesError);
    EXPECT_EQ(fileText(folder / "preferences.json"), "{not json");
}

// Its two files are read as every file at start: a FIFO or a device in their
// place is refused at once, never waited on or read without end.
TEST(PreferencesStore, FilesThatAreNoRegularFileAreRefusedNotRead) {
    struct Case {
        const char* file;
        bool fifo;  // else a link to /dev/zero
    };
    const Case cases[] = {
        {"preferences.json", true}, {"preferences.json", false}, {"preferences.key", true}, {"preferences.key", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.fifo ? " as a FIFO" : " linked to /dev/zero"));
        test::TempFolder folder;
        { PreferencesStore store(folder.path()); }
        // The regular file has to go first, since neither a FIFO nor a link can be created over an
        // existing name.
        std::filesystem::remove(folder / c.file);
        // Declared outside the branch so that the pipe lives until the store has been opened.
        std::optional<test::NamedPipe> pipe;
        if (c.fifo) {
            pipe.emplace(folder / c.file);
        } else {
            std::filesystem::create_symlink("/dev/zero", folder / c.file);
        }
        try {
            // Opening a FIFO for reading blocks until a writer comes, and /dev/zero has no end.
            // The limit turns either hang into a failed check.
            callWithTimeLimit(
                std::chrono::seconds(10), [&] { return PreferencesStore(folder.path()).filePath(); }, "opening");
            ADD_FAILURE() << "opened";
        } catch (const PreferencesError& e) {
            EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
        } catch (const TimeLimitExceeded&) {
            ADD_FAILURE() << "still reading after 10 s";
        }
    }
}

}  // namespace
}  // namespace pos
