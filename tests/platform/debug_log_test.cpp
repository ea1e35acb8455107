/*
 * Writes a masked password and a masked empty string to the debug log, then searches the captured
 * text: the raw value must be absent, while a set and an empty secret stay distinguishable.
 */
#include "platform/debug_log.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"

namespace pos {
namespace {

TEST(DebugLog, MaskedSecretsNeverReachTheLog) {
    test::LogCapture log;
    const std::string password = "s3cr3t-Pa55word-9931";
    debugLog()->debug("vault login user=pos password={}", maskSecret(password));
    debugLog()->debug("empty token={}", maskSecret(""));

    const std::string text = log.text();
    EXPECT_EQ(text.find(password), std::string::npos);
    EXPECT_NE(text.find("password=<masked>"), std::string::npos);
    EXPECT_NE(text.find("token=<empty>"), std::string::npos);
}

}  // namespace
}  // namespace pos
