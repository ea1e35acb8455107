#include "platform/time_limit.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

namespace pos {
namespace {

TEST(TimeLimitTest, AnAnswerInTimeIsPassedOn) {
    EXPECT_EQ(callWithTimeLimit(
                  std::chrono::seconds(10), [] { return 42; }, "answer"),
              42);
    EXPECT_THROW(callWithTimeLimit(
                     std::chrono::seconds(10), []() -> int { throw std::invalid_argument("bad"); }, "failure"),
                 std::invalid_argument);
}

TEST(TimeLimitTest, ALateAnswerFreesTheCallerAndTheWorkFinishesAlone) {
    auto release = std::make_shared<std::promise<void>>();
    auto finished = std::make_shared<std::promise<int>>();
    auto released = release->get_future().share();
    EXPECT_THROW(callWithTimeLimit(
                     std::chrono::milliseconds(50),
                     [released, finished] {
                         released.wait();
                         finished->set_value(7);
                         return 7;
                     },
                     "a call that hangs"),
                 TimeLimitExceeded);
    release->set_value();
    EXPECT_EQ(finished->get_future().get(), 7);
}

}  // namespace
}  // namespace pos
