/*
 * Checks which text a caught failure is turned into: a database failure gives one message, while
 * other failures and a null pointer give the general one. Each case wraps an exception in an
 * exception_ptr, passes it to failureMessage and compares the result with the text of the loaded
 * locale. Types given as template arguments count as database failures for that call alone.
 */
#include "application/failure_message.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "domain/core/database_error.h"
#include "generated/s.h"
#include "support/message_state.h"

namespace pos {
namespace {

class FailureMessageTest : public ::testing::Test {
protected:
    // The expected texts come from S::current(), so the locale is loaded before a test body reads
    // them.
    void SetUp() override { S::load(Locale{"en", {}, {}}); }
    void TearDown() override { test::MessageState::reset(); }
};

TEST_F(FailureMessageTest, ADatabaseFailureReadsErrCom007AndAnyOtherTheGeneralMessage) {
    struct Case {
        const char* name;
        std::exception_ptr failure;
        std::string expected;
    };
    const Case cases[] = {
        {"refused statement", std::make_exception_ptr(DatabaseError("relation does not exist", "42P01")),
         S::current().err_com_007()},
        {"lost connection", std::make_exception_ptr(DatabaseConnectionLostError("gone")), S::current().err_com_007()},
        {"other", std::make_exception_ptr(std::runtime_error("boom")), S::current().general_error_message()},
        {"none", nullptr, S::current().general_error_message()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureMessage(c.failure), c.expected);
    }
    // If both texts were equal, the table above would pass whichever message was chosen.
    EXPECT_NE(S::current().err_com_007(), S::current().general_error_message());
}

// A service's own kind for stored data it could not read reads as the database's, only where the caller names it.
TEST_F(FailureMessageTest, TheCallersOwnStoredDataKindsReadErrCom007Too) {
    // Derives from std::exception directly, so only the template argument can tie it to the
    // database message.
    struct ListUnreadable : std::exception {};
    const std::string database = S::current().err_com_007();
    const std::string general = S::current().general_error_message();
    EXPECT_EQ(failureMessage<ListUnreadable>(std::make_exception_ptr(ListUnreadable{})), database);
    // Naming a kind adds to the database failures and does not replace them.
    EXPECT_EQ(failureMessage<ListUnreadable>(std::make_exception_ptr(DatabaseTimeoutError("late"))), database);
    EXPECT_EQ(failureMessage<ListUnreadable>(std::make_exception_ptr(std::runtime_error("boom"))), general);
    EXPECT_EQ(failureMessage<ListUnreadable>(nullptr), general);
    EXPECT_EQ(failureMessage(std::make_exception_ptr(ListUnreadable{})), general) << "a kind nobody named";
}

}  // namespace
}  // namespace pos
