#include "application/auth/auth_service.h"

#include <gtest/gtest.h>

#include <string>

#include "auth_db_fixture.h"
#include "domain/core/state_error.h"
#include "support/log_capture.h"

namespace pos {
namespace {

class AuthServiceTest : public test::AuthDbTest {
protected:
    AuthService& service() { return *authService; }
};

TEST_F(AuthServiceTest, ACashierChangeRecordsTheUserAndSavesTheLogin) {
    configureRegister();
    cacheConfiguration();

    const AuthenticationDto login = service().authenticate(test::kManagerCode);

    EXPECT_EQ(login, (AuthenticationDto{test::kManagerCode, test::kManagerCode}));
    EXPECT_EQ(local->getAuthenticationDto(), login);
    EXPECT_EQ(loginTokens->current(), login);
    EXPECT_EQ(registerRow()["user_id"], 2);
    EXPECT_EQ(count("activity_log_user_links WHERE user_id = 2 AND store_id = 1"), 1);
    EXPECT_TRUE(preferences->containsKey(LocalService::kEnvKey)) << "a login is added to the store, nothing removed";
}

TEST_F(AuthServiceTest, ACashierChangeNeedsNoSettingsRoleAndRefusesWhatTheStaffCheckRefuses) {
    configureRegister();
    EXPECT_NO_THROW(service().authenticate(test::kCashierCode)) << "no role check";
    local->saveAuth(std::nullopt);

    test::LogCapture log;
    EXPECT_THROW(service().authenticate(test::kBlockedCode), UserBlockAuthenticationException);
    EXPECT_THROW(service().authenticate(test::kUnknownCode), UserNotFoundAuthenticationException);
    EXPECT_EQ(log.text().find("authenticate failed"), std::string::npos) << "staff refusals are not logged";
    EXPECT_THROW(service().authenticate("123"), NotFoundUserByBarCodeException);
    EXPECT_NE(log.text().find("authenticate failed: "), std::string::npos);
    EXPECT_FALSE(local->isAuthorized());
    EXPECT_EQ(log.text().find(test::kBlockedCode), std::string::npos);
}

TEST_F(AuthServiceTest, ACashierChangeRecordsTheUserBeforeTheLoginIsSaved) {
    registers().createIfNotExist();  // a register without a store: the activity log cannot be written
    EXPECT_THROW(service().authenticate(test::kCashierCode), StateError);
    EXPECT_EQ(registerRow()["user_id"], 1) << "recorded on the register first";
    EXPECT_FALSE(local->isAuthorized()) << "the login comes after and was not saved";
    EXPECT_EQ(loginTokens->current(), std::nullopt);
}

TEST_F(AuthServiceTest, TheRestoredProfileIsAnEmptyRecord) {
    const UserDto user = service().profile();
    EXPECT_EQ(toJson(user), toJson(UserDto{}));
}

}  // namespace
}  // namespace pos
