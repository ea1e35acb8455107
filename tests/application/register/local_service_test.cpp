/*
 * Checks how logins and the configuration copy are kept in the preferences: writing and reading
 * them, clearing them, and reading stored text that is damaged or unusual. The tests go through
 * LocalService for normal use and write raw text straight into the PreferencesStore beneath it to
 * set up the damaged entries. Both work on one store object in a temporary folder, so either sees
 * the other's changes at once.
 */
#include "application/register/local_service.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace pos {
namespace {

class LocalServiceTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    std::shared_ptr<PreferencesStore> store = std::make_shared<PreferencesStore>(folder.path());
    LocalService local{store};

    // Fills all three entries: the user's login, the vault login and the configuration copy, which
    // needs a value for each of its keys to be readable.
    void fillAll() {
        local.saveAuth(AuthenticationDto{"123456789012345", "123456789012345"});
        local.saveVaultAuth(VaultAuthenticationDto{"hvs.x", 3600, true});
        Json secret = Json::object();
        for (const auto& key : fields<VaultEnvDto>()) secret[key] = "v";
        local.writeSecretFile(secret);
    }
};

TEST_F(LocalServiceTest, StoresAndReadsBackEachEntry) {
    fillAll();
    EXPECT_TRUE(local.isAuthorized());
    EXPECT_EQ(local.getAuthenticationDto(), (AuthenticationDto{"123456789012345", "123456789012345"}));
    EXPECT_EQ(local.getVaultAuthenticationDto(), (VaultAuthenticationDto{"hvs.x", 3600, true}));
    EXPECT_EQ(local.readSecretFile().env, "v");
}

// A logout, or a vault login dropped, clears the logins only: the cached
// configuration is what a start-up with the vault down runs on. A reset
// empties the store.
TEST_F(LocalServiceTest, SavingNoneClearsTheLoginsAndOnlyAResetTheCachedConfiguration) {
    struct Case {
        const char* name;
        std::function<void(LocalService&)> clear;
        bool cacheKept;
    };
    // The first two cases clear through different entries, yet the checks below are the same for
    // both: dropping either login drops the other too.
    const Case cases[] = {
        {"log-out", [](LocalService& l) { l.saveAuth(std::nullopt); }, true},
        {"vault login dropped", [](LocalService& l) { l.saveVaultAuth(std::nullopt); }, true},
        {"reset", [](LocalService& l) { l.clearAll(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled again in each round, since the round before has cleared the logins.
        fillAll();
        c.clear(local);
        EXPECT_FALSE(local.isAuthorized());
        EXPECT_EQ(local.getVaultAuthenticationDto(), std::nullopt);
        if (c.cacheKept) {
            EXPECT_EQ(local.readSecretFile().env, "v");
            // A second store opened on the same folder reads the file, not the memory of the
            // first, and so shows what a restart would find.
            EXPECT_EQ(LocalService(std::make_shared<PreferencesStore>(folder.path())).readSecretFile().env, "v")
                << "kept on disk too";
        } else {
            EXPECT_THROW(local.readSecretFile(), NoCachedConfigurationError);
        }
    }
}

TEST_F(LocalServiceTest, ReadsFailOnStoredTextOfTheWrongShape) {
    store->setString("key_auth", R"({"authToken":"x"})");
    // The entry exists, so the user counts as logged in, although reading that same entry throws
    // just below.
    EXPECT_TRUE(local.isAuthorized()) << "presence alone counts";
    EXPECT_THROW(local.getAuthenticationDto(), RecordTypeError);

    // Has to come before the next line, which stores an entry under the key that is still absent
    // here.
    EXPECT_THROW(local.readSecretFile(), NoCachedConfigurationError) << "nothing cached yet";
    store->setString("env_key", "not json SECRET-IN-CACHE");
    // Written as a try block because two things matter: which error arrives, and what its message
    // says.
    try {
        local.readSecretFile();
        ADD_FAILURE() << "read";
    } catch (const NoCachedConfigurationError&) {
        ADD_FAILURE() << "a cached copy that does not read is not an absent one";
    } catch (const RecordReadError& e) {
        // The entry can hold passwords, so the error text, which may end up in a log, must not
        // quote it.
        EXPECT_EQ(std::string(e.what()).find("SECRET-IN-CACHE"), std::string::npos);
    }
}

TEST_F(LocalServiceTest, ALeaseStoredAsARealReadsBackTruncated) {
    // 3600.9 reads back as 3600: the fraction is cut off, where rounding would give 3601. The
    // token and the third value are absent from the text and read back as none, without an error.
    store->setString("vault_key_auth", R"({"lease_duration":3600.9})");
    EXPECT_EQ(local.getVaultAuthenticationDto(), (VaultAuthenticationDto{std::nullopt, 3600, std::nullopt}));
    EXPECT_EQ(local.getAuthenticationDto(), std::nullopt);
}

}  // namespace
}  // namespace pos
