#include "platform/time_limit.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <string>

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

// Whichever thread lets go of a shared exception last frees it, through a
// reference count that the uninstrumented C++ runtime keeps: when that is the
// worker's thread, after the caller read the message, ThreadSanitizer sees no
// order between the two and reports a race. Handed over whole, the exception
// is only ever the caller's. Many rounds, so that the worker's thread is late
// in some of them (the thread-sanitized build reports the first such round).
TEST(TimeLimitTest, AFailureIsHandedToTheCallerWhole) {
    const std::string message(200, 'x');
    for (int round = 0; round < 500; ++round) {
        std::string seen;
        try {
            callWithTimeLimit(
                std::chrono::seconds(10), [message]() -> int { throw std::runtime_error(message); }, "a failing call");
        } catch (const std::runtime_error& e) {
            seen = e.what();
        }
        ASSERT_EQ(seen, message);
    }
}

}  // namespace
}  // namespace pos
