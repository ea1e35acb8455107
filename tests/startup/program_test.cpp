#include "startup/program.h"

#include <chrono>
#include <future>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace pos {
namespace {

TEST(Program, AFailedStartUpIsReportedThroughTheDispatcher) {
    test::TempFolder folder;
    const std::map<std::string, std::string> settings = {{"POS_DEVICE_ID_FILE", (folder / "none").string()}};
    Program program([&settings](const char* name) -> const char* {
        const auto it = settings.find(name);
        return it == settings.end() ? nullptr : it->second.c_str();
    });
    std::promise<std::optional<StartupFailure>> ended;
    program.start(std::make_shared<InlineDispatcher>(),
                  [&ended](std::optional<StartupFailure> failure) { ended.set_value(std::move(failure)); });
    auto result = ended.get_future();
    ASSERT_EQ(result.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const auto failure = result.get();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), StartupFailure::Kind::deviceId);
    EXPECT_THROW(program.start(std::make_shared<InlineDispatcher>(), [](auto) {}), std::logic_error) << "runs once";
}

}  // namespace
}  // namespace pos
