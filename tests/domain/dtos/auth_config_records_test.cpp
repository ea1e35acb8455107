/*
 * Checks the records that hold the environment settings and the two kinds of login answer. Each is
 * read with fromJson and written with toJson; the settings and AuthenticationDto insist on text
 * for every key, while VaultAuthenticationDto accepts an empty answer and supplies fallbacks
 * through its getters and withDefaults(). The last test looks at describe(), which must leave the
 * token values out of its text.
 */
#include <gtest/gtest.h>

#include "domain/core/record.h"
#include "domain/dtos/authentication_dto.h"
#include "domain/dtos/vault_authentication_dto.h"
#include "domain/dtos/vault_env_dto.h"

namespace pos {
namespace {

// Each value contains the name of its own key, so two fields swapped in the record's mapping would
// show up as a wrong value. The keys come from the record itself; the literal list in the next
// test is what pins their names.
Json fullSecret() {
    Json secret = Json::object();
    for (const auto& key : fields<VaultEnvDto>()) secret[key] = "value-of-" + key;
    return secret;
}

TEST(VaultEnvDto, WritesAllTwentyOneKeysInOrderAndReadsThemBack) {
    const auto record = fromJson<VaultEnvDto>(fullSecret());
    const Json written = toJson(record);

    // Written out by hand rather than taken from fields<VaultEnvDto>(), so that renaming, dropping
    // or moving a key in the record makes the test fail. The order is not alphabetical, so it also
    // depends on Json keeping keys in the order they were written.
    const std::vector<std::string> expected = {"VERSION",
                                               "BASE_URL_DEV",
                                               "BASE_URL_STAGING",
                                               "BASE_URL_PROD",
                                               "CLIENT_CERT",
                                               "CLIENT_KEY",
                                               "DATABASE_HOST",
                                               "DATABASE_NAME",
                                               "DATABASE_PASSWORD",
                                               "DATABASE_PORT",
                                               "DATABASE_USERNAME",
                                               "PROD_DATABASE_HOST",
                                               "PROD_DATABASE_NAME",
                                               "PROD_DATABASE_PASSWORD",
                                               "PROD_DATABASE_PORT",
                                               "PROD_DATABASE_USERNAME",
                                               "PROD_SSL_REQUIRED",
                                               "SSL_REQUIRED",
                                               "ENV",
                                               "PROD_API_TOKEN",
                                               "API_TOKEN"};
    std::vector<std::string> keys;
    for (const auto& [key, value] : written.items()) keys.push_back(key);
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(record.apiToken, "value-of-API_TOKEN");
    EXPECT_EQ(record.prodSslRequired, "value-of-PROD_SSL_REQUIRED");
    // Goes through real text with dump and parse, so the comparison covers the serialised form and
    // not just the Json object in memory.
    EXPECT_EQ(fromJson<VaultEnvDto>(Json::parse(written.dump())), record);
}

TEST(VaultEnvDto, EveryKeyIsRequiredText) {
    // remove separates a key that is missing from one that is present with null. When it is set,
    // value is not used.
    struct Case {
        const char* name;
        const char* key;
        Json value;
        bool remove;
    };
    // Nothing is converted to text: 5432 is refused as a port and true as a flag. VERSION and
    // API_TOKEN are the first and last keys, so a check that skipped either end of the list would
    // be noticed.
    const Case cases[] = {
        {"port as a number", "DATABASE_PORT", 5432, false}, {"flag as a boolean", "SSL_REQUIRED", true, false},
        {"null token", "API_TOKEN", nullptr, false},        {"missing unused key", "VERSION", nullptr, true},
        {"missing last key", "API_TOKEN", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json secret = fullSecret();
        if (c.remove) {
            secret.erase(c.key);
        } else {
            secret[c.key] = c.value;
        }
        EXPECT_THROW(fromJson<VaultEnvDto>(secret), RecordTypeError);
    }
}

TEST(VaultAuthenticationDto, ReadsTheLoginAnswerAndAnswersTokenGetters) {
    // lease is what leaseDuration() returns and may be absent; withDefaults is the same answer
    // after its gaps are filled, where an absent lease becomes 0.
    struct Case {
        const char* name;
        Json map;
        std::string accessToken;
        std::optional<int64_t> lease;
        VaultAuthenticationDto withDefaults;
    };
    // A lease of 3600.9 loses its fraction and reads as 3600. A missing token becomes "" and a
    // missing renewable flag becomes false.
    const Case cases[] = {
        {"full",
         {{"client_token", "hvs.1"}, {"lease_duration", 3600}, {"renewable", true}},
         "hvs.1",
         3600,
         {"hvs.1", 3600, true}},
        {"no token", {{"lease_duration", 3600.9}}, "", 3600, {"", 3600, false}},
        {"empty", Json::object(), "", std::nullopt, {"", 0, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto login = fromJson<VaultAuthenticationDto>(c.map);
        EXPECT_EQ(login.accessToken(), c.accessToken);
        // The answer has no key for a refresh token or a user id, so these getters return the same
        // "" and -1 in every case.
        EXPECT_EQ(login.refreshToken(), "");
        EXPECT_EQ(login.userId(), -1);
        EXPECT_EQ(login.leaseDuration(), c.lease);
        EXPECT_EQ(login.withDefaults(), c.withDefaults);
    }
    EXPECT_EQ(toJson(VaultAuthenticationDto{"t", 5, false}).dump(),
              R"({"client_token":"t","lease_duration":5,"renewable":false})");
}

TEST(AuthenticationDto, BothKeysAreRequiredText) {
    const auto auth = fromJson<AuthenticationDto>(Json{{"authToken", "123456789012345"}, {"userId", "42"}});
    EXPECT_EQ(auth.accessToken(), "123456789012345");
    // The user id stays text here, unlike the numeric -1 that the other login record returns.
    EXPECT_EQ(auth.userId(), "42");
    EXPECT_EQ(auth.refreshToken(), "");
    EXPECT_EQ(toJson(auth).dump(), R"({"authToken":"123456789012345","userId":"42"})");

    // Either key alone is not enough, and a numeric user id is refused rather than turned into
    // "42".
    for (const Json& bad :
         {Json{{"authToken", "x"}}, Json{{"userId", "x"}}, Json{{"authToken", "x"}, {"userId", 42}}}) {
        SCOPED_TRACE(bad.dump());
        EXPECT_THROW(fromJson<AuthenticationDto>(bad), RecordTypeError);
    }
}

TEST(TokenRecords, DescriptionsNeverShowTokenValues) {
    // The same marker fills both fields, so printing either of them would be found.
    const std::string auth = AuthenticationDto{"STAFF-CODE-1", "STAFF-CODE-1"}.describe();
    const std::string vault = VaultAuthenticationDto{"hvs.SECRET", 60, true}.describe();
    EXPECT_EQ(auth.find("STAFF-CODE-1"), std::string::npos);
    EXPECT_EQ(vault.find("hvs.SECRET"), std::string::npos);
    // The lease must still be shown; without this check an empty description would pass the test.
    EXPECT_NE(vault.find("lease_duration: 60"), std::string::npos);
}

}  // namespace
}  // namespace pos
