#include "startup/program.h"

#include <chrono>
#include <filesystem>
#include <future>

#include <gtest/gtest.h>

#include "startup/register_deployment.h"

namespace pos {
namespace {

TEST(Program, AFailedStartUpIsReportedThroughTheDispatcher) {
    test::RegisterDeployment deployment;
    std::filesystem::remove(deployment.folder / "machine-id");
    Program program(deployment.lookup());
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
