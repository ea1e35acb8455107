/*
 * Checks which base address, token and database settings the ENV entry selects, and how .env text
 * is read before that choice is made. The service addresses and tokens come from vault(), the
 * database settings from one of two key maps, and envWith adds the environment name to a map.
 * Flavor::of combines both sources, while Flavor::databaseOf works from the .env entries alone.
 * The values differ between the environments, so that one taken from the wrong place shows up in a
 * comparison.
 */
#include "infrastructure/config/flavor.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace pos {
namespace {

// There are three addresses but two tokens, and staging shares the production one. The database
// password is a decoy: the one in use must come from the .env keys.
VaultEnvDto vault() {
    VaultEnvDto v;
    v.baseUrlDev = "https://dev.example/api/";
    v.baseUrlStaging = "https://staging.example/api/";
    v.baseUrlProd = "https://prod.example/api/";
    v.apiToken = "dev-token";
    v.prodApiToken = "prod-token";
    v.databasePassword = "vault-db-password-not-used";
    return v;
}

const std::map<std::string, std::string> kDevKeys = {{"DATABASE_HOST", "dev-host"},   {"DATABASE_PORT", "5433"},
                                                     {"DATABASE_NAME", "dev-db"},     {"DATABASE_USERNAME", "dev-user"},
                                                     {"DATABASE_PASSWORD", "dev-pw"}, {"SSL_REQUIRED", "true"}};
// The flag is TRUE in capitals here and true in the development keys, so only the latter turns TLS
// on.
const std::map<std::string, std::string> kProdKeys = {
    {"PROD_DATABASE_HOST", "prod-host"},     {"PROD_DATABASE_PORT", "6432"},        {"PROD_DATABASE_NAME", "prod-db"},
    {"PROD_DATABASE_USERNAME", "prod-user"}, {"PROD_DATABASE_PASSWORD", "prod-pw"}, {"PROD_SSL_REQUIRED", "TRUE"}};

// Takes the map by value, so adding ENV leaves the shared constants as they are.
DotEnv envWith(const std::string& name, std::map<std::string, std::string> keys) {
    keys["ENV"] = name;
    return DotEnv(std::move(keys));
}

TEST(Flavor, TheEnvironmentNameSelectsItsSettings) {
    struct Case {
        const char* name;
        std::string env;
        // The map holds the keys of one environment only, so reading a key of the other one throws
        // and fails the case.
        const std::map<std::string, std::string>* keys;
        std::string cleaned, baseUrl, host, token;
        bool ssl;
    };
    // Quotes around the name are removed before it is compared. The comparison is exact: Prod and
    // production both fall through to development, yet keep their own text in env. Staging has its
    // own address but uses the PROD_ keys.
    const Case cases[] = {
        {"quoted prod", "\"prod\"", &kProdKeys, "prod", "https://prod.example/api/", "prod-host", "prod-token", false},
        {"staging", "staging", &kProdKeys, "staging", "https://staging.example/api/", "prod-host", "prod-token", false},
        {"empty means staging", "", &kProdKeys, "staging", "https://staging.example/api/", "prod-host", "prod-token",
         false},
        {"other case is development", "Prod", &kDevKeys, "Prod", "https://dev.example/api/", "dev-host", "dev-token",
         true},
        {"whole word is development", "production", &kDevKeys, "production", "https://dev.example/api/", "dev-host",
         "dev-token", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Flavor flavor = Flavor::of(envWith(c.env, *c.keys), vault());
        EXPECT_EQ(flavor.env, c.cleaned);
        EXPECT_EQ(flavor.baseUrl, c.baseUrl);
        EXPECT_EQ(flavor.databaseHost, c.host);
        EXPECT_EQ(flavor.apiToken, c.token);
        EXPECT_EQ(flavor.sslRequired, c.ssl) << "only the exact text true asks for TLS";
        // The database is connected to before the vault answers, from the .env file alone.
        Flavor withoutVault = flavor;
        // With the two values from the vault emptied, the whole object must equal what databaseOf
        // returns, which covers the fields not compared one by one above.
        withoutVault.baseUrl.clear();
        withoutVault.apiToken.clear();
        EXPECT_EQ(Flavor::databaseOf(envWith(c.env, *c.keys)), withoutVault);
    }
}

TEST(Flavor, ReadsOnlyTheSelectedEnvironmentsKeys) {
    const Flavor dev = Flavor::of(envWith("dev", kDevKeys), vault());
    EXPECT_EQ(dev.databasePassword, "dev-pw");
    EXPECT_EQ(dev.databasePortNumber(), 5433);

    // The password in vault() does not stand in for the missing key: the load fails instead. The
    // last check passes the map without envWith, so it has no ENV entry.
    auto prodWithoutOne = kProdKeys;
    prodWithoutOne.erase("PROD_DATABASE_PASSWORD");
    EXPECT_THROW(Flavor::of(envWith("prod", prodWithoutOne), vault()), DotEnvError);
    EXPECT_THROW(Flavor::of(DotEnv(kDevKeys), vault()), DotEnvError) << "ENV is always read";
}

TEST(Flavor, APortThatIsNotANumberReadsAsZero) {
    // A number followed by other text is not read in part: 54x gives 0, not 54.
    for (const char* port : {"", "54x", "port"}) {
        Flavor f;
        f.databasePort = port;
        EXPECT_EQ(f.databasePortNumber(), 0) << port;
    }
}

TEST(DotEnv, ReadsKeyValueLinesAsWritten) {
    // The carriage return is dropped with the line end, and comment and blank lines are skipped. A
    // line splits at its first =, so the URL keeps its query. The key loses its outer blanks but
    // the value keeps them, and quotes stay too: it is Flavor that removes them. EMPTY is present
    // with no text, while an absent key throws.
    const DotEnv env = DotEnv::parse("# comment\r\nENV=\"prod\"\r\n\nURL=https://x/?a=b\nEMPTY=\n  SPACED = v \n");
    EXPECT_EQ(env.get("ENV"), "\"prod\"");
    EXPECT_EQ(env.get("URL"), "https://x/?a=b");
    EXPECT_EQ(env.get("EMPTY"), "");
    EXPECT_EQ(env.get("SPACED"), " v ");
    EXPECT_THROW(env.get("MISSING"), DotEnvError);
}

TEST(DotEnv, AMissingOrEmptyFileFailsToLoad) {
    test::TempFolder folder;
    std::ofstream(folder / "empty.env") << "# only a comment\n";
    // Readable by the owner alone, so that the file is refused for having no entries and not for
    // its mode.
    std::filesystem::permissions(folder / "empty.env", std::filesystem::perms::owner_read,
                                 std::filesystem::perm_options::replace);
    EXPECT_THROW(DotEnv::load((folder / "absent.env").string()), DotEnvError);
    EXPECT_THROW(DotEnv::load((folder / "empty.env").string()), DotEnvError);
}

TEST(DotEnv, ByteListsReadAsBytes) {
    struct Case {
        const char* text;
        std::vector<unsigned char> bytes;
    };
    // A chunk that is no number reads as 0, but a list with nothing in it gives no bytes at all
    // rather than a single 0.
    const Case cases[] = {
        {"[45,45,66]", {45, 45, 66}},
        {"[ 1, x ,3]", {1, 0, 3}},
        {"[]", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bytesFromListText("CLIENT_CERT", c.text), c.bytes) << c.text;
    }
}

}  // namespace
}  // namespace pos
