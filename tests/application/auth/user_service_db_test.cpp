/*
 * Checks how a staff code is turned into a user or a refusal, using five users that differ in role
 * and blocking. verifyByCode() answers with the user and whether that user is new to the register,
 * which it judges by the user recorded on the register's row. Refusals arrive as separate
 * exception types with a translated text. The remaining tests cover look-ups by ID, failures of
 * the database and what may appear in the log.
 */
#include "application/auth/user_service.h"

#include <functional>
#include <string>

#include "application/services_db_fixture.h"
#include "domain/core/state_error.h"
#include "support/log_capture.h"

namespace pos {
namespace {

class UserServiceTest : public test::ServicesDbTest {
protected:
    // The rows are chosen for the order of the checks: a NULL in blocked counts as not blocked,
    // user 4 has no role link at all, and user 5 holds the settings role but is blocked, so only
    // the order decides which refusal that user gets.
    void SetUp() override {
        ServicesDbTest::SetUp();
        exec(
            "INSERT INTO up_users (id, username, name, user_code, blocked) VALUES"
            "  (1, 'cashier', 'レジ係', '100000000000001', false),"
            "  (2, 'manager', '店長', '100000000000002', NULL),"
            "  (3, 'blocked', '退職者', '100000000000003', true),"
            "  (4, 'norole', '新人', '100000000000004', NULL),"
            "  (5, 'blockedmanager', '元店長', '100000000000005', true);"
            "INSERT INTO up_roles (id, type) VALUES (1, 'cashier'), (2, 'ROLE3');"
            "INSERT INTO up_users_role_links (user_id, role_id) VALUES (1, 1), (2, 2), (3, 1), (5, 2)");
    }

    UserService& users() { return service<UserService>(); }
};

TEST_F(UserServiceTest, StaffCodesAreCheckedInOrderWithTheirTexts) {
    enum class Outcome { user, wrongLength, noUser, blocked, noPermission };
    struct Case {
        const char* code;
        bool verifyRole;
        Outcome outcome;
    };
    // Codes of 14, 16 and 0 characters are refused for their length, while one of 15 that belongs
    // to nobody gets as far as the look-up. User 1 passes without the role check and fails with
    // it.
    const Case cases[] = {
        {"10000000000001", false, Outcome::wrongLength},
        {"1000000000000011", false, Outcome::wrongLength},
        {"", false, Outcome::wrongLength},
        {"999999999999999", false, Outcome::noUser},
        {"100000000000001", false, Outcome::user},
        {"100000000000001", true, Outcome::noPermission},
        {"100000000000002", true, Outcome::user},
        {"100000000000004", false, Outcome::user},
        {"100000000000004", true, Outcome::noPermission},
        // The blocked check comes before the role check.
        {"100000000000003", false, Outcome::blocked},
        {"100000000000003", true, Outcome::blocked},
        {"100000000000005", true, Outcome::blocked},
    };
    // Both languages are tried because the text is taken from the locale loaded when the refusal
    // is made. Japanese comes last and stays loaded for the check after the loops.
    for (const auto* locale : {"en", "ja"}) {
        S::load(Locale{locale, {}, {}});
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(locale) + " " + c.code + (c.verifyRole ? " with role" : ""));
            // Each branch compares the expected outcome with its own kind, so a refusal of the
            // wrong type fails the case, as does a user returned where a refusal was due.
            try {
                const auto [user, isNew] = users().verifyByCode(c.code, c.verifyRole);
                EXPECT_EQ(c.outcome, Outcome::user);
                EXPECT_EQ(user.userCodeRM, c.code);
                // No register row exists in this test, so there is no recorded user to match and
                // everyone counts as new.
                EXPECT_TRUE(isNew);
            } catch (const NotFoundUserByBarCodeException& e) {
                EXPECT_EQ(c.outcome, Outcome::wrongLength);
                EXPECT_EQ(e.message, S::current().err_pos_004());
            } catch (const UserNotFoundAuthenticationException& e) {
                EXPECT_EQ(c.outcome, Outcome::noUser);
                EXPECT_EQ(e.message, S::current().err_pos_005());
            } catch (const UserBlockAuthenticationException& e) {
                EXPECT_EQ(c.outcome, Outcome::blocked);
                EXPECT_EQ(e.message, S::current().err_pos_003());
            } catch (const UserNotPermissionAuthenticationException& e) {
                EXPECT_EQ(c.outcome, Outcome::noPermission);
                EXPECT_EQ(e.message, S::current().err_pos_008());
            }
        }
    }
    EXPECT_EQ(S::current().err_pos_003(), "アカウントがブロックされています");
}

TEST_F(UserServiceTest, ACodeOfTheWrongLengthReadsNothing) {
    // A look-up would meet the database's failure.
    databaseAway();
    // The exception type is the proof: had the code been looked up, the missing database would
    // have raised a different failure.
    EXPECT_THROW(users().verifyByCode("10000000000001"), NotFoundUserByBarCodeException);
    databaseBack();
}

TEST_F(UserServiceTest, TheUserRecordedOnTheRegisterIsNotNew) {
    auto& registers = service<PosService>();
    EXPECT_TRUE(users().verifyByCode("100000000000001").second) << "before the register has a row";
    // Without a row, asking for the current user is an error; with a row but no user, the answer
    // below is an empty optional. Callers have to handle both.
    EXPECT_THROW(users().getCurrent(), StateError);

    registers.createIfNotExist();
    EXPECT_EQ(users().getCurrent(), std::nullopt);
    registers.addUserInfo({.userId = 1});
    EXPECT_EQ(users().getCurrent()->nameRM, "レジ係");

    const auto [same, sameIsNew] = users().verifyByCode("100000000000001");
    EXPECT_FALSE(sameIsNew);
    EXPECT_EQ(same.id(), 1);
    const auto [other, otherIsNew] = users().verifyByCode("100000000000002");
    EXPECT_TRUE(otherIsNew);
    EXPECT_EQ(other.id(), 2);
}

TEST_F(UserServiceTest, AUserThatCannotBeReadIsNone) {
    EXPECT_EQ(users().getById(2)->nameRM, "店長");
    EXPECT_EQ(users().getById(99), std::nullopt);
    // Capturing starts before the table goes away. A failed read gives the same empty answer as an
    // unknown ID, so the log line is the only sign that tells them apart.
    test::LogCapture log;
    exec("ALTER TABLE up_users RENAME TO up_users_gone");
    EXPECT_EQ(users().getById(2), std::nullopt);
    EXPECT_NE(log.text().find("Error fetching user by ID: "), std::string::npos);
}

TEST_F(UserServiceTest, StaffCodesNeverReachTheLog) {
    // Started after SetUp, whose INSERT text contains the codes literally and would otherwise be
    // found.
    test::LogCapture log;
    service<PosService>().createIfNotExist();
    service<PosService>().addUserInfo({.userId = 1});
    for (const std::string code : {"100000000000001", "100000000000002", "100000000000003", "999999999999999"}) {
        for (bool verifyRole : {false, true}) {
            // Some combinations are refused and some accepted; both paths must keep the code out
            // of the log, so the result itself is ignored.
            try {
                users().verifyByCode(code, verifyRole);
            } catch (const std::exception&) {}
        }
    }
    const auto text = log.text();
    // Without this check an empty capture would let the searches below pass without proving
    // anything.
    EXPECT_FALSE(text.empty()) << "the statements are logged";
    for (const std::string code : {"100000000000001", "100000000000002", "100000000000003", "999999999999999"}) {
        EXPECT_EQ(text.find(code), std::string::npos) << code;
    }
}

}  // namespace
}  // namespace pos
