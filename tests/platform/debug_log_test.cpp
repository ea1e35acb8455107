#include "platform/debug_log.h"

#include <sstream>

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

namespace pos {
namespace {

TEST(DebugLog, MaskedSecretsNeverReachTheLog) {
    std::ostringstream captured;
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(captured);
    auto log = debugLog();
    log->sinks().push_back(sink);
    const auto level = log->level();
    log->set_level(spdlog::level::debug);

    const std::string password = "s3cr3t-Pa55word-9931";
    log->debug("vault login user=pos password={}", maskSecret(password));
    log->debug("empty token={}", maskSecret(""));
    log->flush();

    log->sinks().pop_back();
    log->set_level(level);
    const std::string text = captured.str();
    EXPECT_EQ(text.find(password), std::string::npos);
    EXPECT_NE(text.find("password=<masked>"), std::string::npos);
    EXPECT_NE(text.find("token=<empty>"), std::string::npos);
}

}  // namespace
}  // namespace pos
