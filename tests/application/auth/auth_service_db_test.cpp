/*
 * Runs cashier changes through the auth service on a database and looks at what each leaves
 * behind: the user on the register's row, the working period in the activity log, the saved login
 * and the token manager's current one. Refused cards and a failing log write show the order of
 * these steps. Another test repeats a change of unknown outcome, with the write key kept in the
 * preferences.
 */
#include "application/auth/auth_service.h"

#include <gtest/gtest.h>

#include <string>

#include "auth_db_fixture.h"
#include "domain/core/state_error.h"
#include "platform/write_key.h"
#include "support/log_capture.h"

namespace pos {
namespace {

class AuthServiceTest : public test::AuthDbTest {
protected:
    // Hides the fixture's service<T>() template, so the tests here take other services from the
    // registry.
    AuthService& service() { return *authService; }
};

TEST_F(AuthServiceTest, ACashierChangeRecordsTheUserAndSavesTheLogin) {
    configureRegister();
    // Puts the environment key into the preferences beforehand, so that the last check can tell
    // whether saving a login removes it.
    cacheConfiguration();

    const AuthenticationDto login = service().authenticate(test::kManagerCode, *unsettled);

    EXPECT_EQ(login, (AuthenticationDto{test::kManagerCode, test::kManagerCode}));
    EXPECT_EQ(local->getAuthenticationDto(), login);
    EXPECT_EQ(loginTokens->current(), login);
    EXPECT_EQ(registerRow()["user_id"], 2);
    // The helper pastes its argument after FROM, so a WHERE clause can follow the table name.
    EXPECT_EQ(count("activity_log_user_links WHERE user_id = 2 AND store_id = 1"), 1);
    EXPECT_TRUE(preferences->containsKey(LocalService::kEnvKey)) << "a login is added to the store, nothing removed";
}

TEST_F(AuthServiceTest, ACashierChangeNeedsNoSettingsRoleAndRefusesWhatTheStaffCheckRefuses) {
    configureRegister();
    EXPECT_NO_THROW(service().authenticate(test::kCashierCode, *unsettled)) << "no role check";
    // Clears the login the accepted card has just saved; otherwise isAuthorized() below would be
    // true whatever the refused cards did.
    local->saveAuth(std::nullopt);

    test::LogCapture log;
    EXPECT_THROW(service().authenticate(test::kBlockedCode, *unsettled), UserBlockAuthenticationException);
    EXPECT_THROW(service().authenticate(test::kUnknownCode, *unsettled), UserNotFoundAuthenticationException);
    EXPECT_THROW(service().authenticate("123", *unsettled), NotFoundUserByBarCodeException);
    EXPECT_FALSE(local->isAuthorized());
    // The 1 comes from the cashier accepted at the start; a refused card that was recorded would
    // have put another user here or failed on the way.
    EXPECT_EQ(registerRow()["user_id"], 1) << "a refused card is not recorded as the cashier";
    EXPECT_EQ(log.text().find(test::kBlockedCode), std::string::npos);
}

TEST_F(AuthServiceTest, ACashierChangeRecordsTheUserBeforeTheLoginIsSaved) {
    registers().createIfNotExist();  // a register without a store: the activity log cannot be written
    EXPECT_THROW(service().authenticate(test::kCashierCode, *unsettled), StateError);
    EXPECT_EQ(registerRow()["user_id"], 1) << "recorded on the register first";
    EXPECT_FALSE(local->isAuthorized()) << "the login comes after and was not saved";
    EXPECT_EQ(loginTokens->current(), std::nullopt);
}

// A cashier change whose answer was lost is kept by the register: after a
// restart the same card sends its key again and stores no second working
// period; another card settles it by a look-up and records its own.
TEST_F(AuthServiceTest, ACashierChangeOfUnknownOutcomeIsSentAgainWithItsKeyAfterARestart) {
    struct Case {
        const char* name;
        const std::string& nextCard;
        int64_t managerPeriods;
        int64_t cashierPeriods;
    };
    const Case cases[] = {
        {"the same card", test::kManagerCode, 1, 0},
        {"another card", test::kCashierCode, 1, 1},
    };
    configureRegister();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The links and the logs are emptied for each case, so the counts below cover this case
        // alone.
        committed("DELETE FROM activity_log_user_links");
        committed("DELETE FROM activity_logs");
        const UserDto manager = registry.getShared<UserService>()->verifyByCode(test::kManagerCode, false).first;
        const std::string key = newWriteKey();
        // Stored, but the answer never came back: kept as unknown.
        service().recordLogin(manager, key);
        // Kept under the same key that recordLogin() stored with; this shared key is what lets a
        // later change find out that the write did arrive.
        unsettled->keep({"opening", key, Json{{"user_id", manager.id()}}});

        // A second holder over the same preferences stands for the restarted register: it knows
        // only what the first one saved there. With the manager's card the period count stays at 1
        // and the cashier's at 0; with the cashier's card both are 1.
        UnsettledWrites restarted(preferences);
        service().authenticate(c.nextCard, restarted);

        EXPECT_EQ(count("activity_log_user_links WHERE user_id = 2"), c.managerPeriods);
        EXPECT_EQ(count("activity_log_user_links WHERE user_id = 1"), c.cashierPeriods);
        EXPECT_TRUE(restarted.all().empty()) << "settled";
        // Empties the first holder too, so the next case starts with only its own kept write.
        for (const auto& kept : unsettled->all()) unsettled->settle(kept.key);
    }
}

TEST_F(AuthServiceTest, TheRestoredProfileIsAnEmptyRecord) {
    const UserDto user = service().profile();
    EXPECT_EQ(toJson(user), toJson(UserDto{}));
}

}  // namespace
}  // namespace pos
