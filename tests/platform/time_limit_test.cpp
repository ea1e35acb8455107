#include "platform/time_limit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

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

// A peer that never answers: each call that reaches it waits on a latch the
// test opens at the end, and counts that it started (one thread each). What
// the calls' threads touch is shared with them, as they may outlive the test.
class HungPeer {
public:
    ~HungPeer() { openOnce(); }

    std::function<int()> work() const {
        return [state = state_] {
            const int now = ++state->inFlight;
            int most = state->most.load();
            while (now > most && !state->most.compare_exchange_weak(most, now)) {}
            ++state->started;
            state->opened.wait();
            --state->inFlight;
            return 1;
        };
    }
    void openOnce() {
        if (!state_->isOpen.exchange(true)) state_->open.set_value();
    }
    int started() const { return state_->started; }
    int most() const { return state_->most; }

private:
    struct State {
        std::promise<void> open;
        std::shared_future<void> opened = open.get_future().share();
        std::atomic<bool> isOpen{false};
        std::atomic<int> started{0};
        std::atomic<int> inFlight{0};
        std::atomic<int> most{0};
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// How a call ended, run on a thread of the test's: "answered", "refused"
// (the peer still hangs), "timed out" or "failed".
std::string outcomeOf(const std::function<int()>& call) {
    try {
        call();
        return "answered";
    } catch (const PeerNotAnswering&) {
        return "refused";
    } catch (const TimeLimitExceeded&) {
        return "timed out";
    } catch (...) {
        return "failed";
    }
}

constexpr auto kNever = std::chrono::hours(1);  // a limit no call of these tests reaches
constexpr auto kGenerous = std::chrono::seconds(60);

// With a peer that never answers, the first call ends at its limit and leaves
// its one thread behind; the next call is refused at once, without a thread,
// however long it would wait; once the hung call ends, calls go through again.
TEST(OneCallAtATimeTest, WhileACallHangsTheNextIsRefusedAtOnceAndNoThreadIsStarted) {
    OneCallAtATime calls;
    HungPeer peer;
    EXPECT_EQ(outcomeOf([&] { return calls.call(std::chrono::milliseconds(20), peer.work(), "first"); }), "timed out");
    EXPECT_EQ(peer.started(), 1);

    for (int press = 0; press < 3; ++press) {
        SCOPED_TRACE(press);
        auto next = std::async(std::launch::async,
                               [&] { return outcomeOf([&] { return calls.call(kNever, peer.work(), "next"); }); });
        if (next.wait_for(kGenerous) != std::future_status::ready) {
            peer.openOnce();
            FAIL() << "the call waited for the hung one";
        }
        EXPECT_EQ(next.get(), "refused");
        EXPECT_EQ(peer.started(), 1) << "no thread is started for a refused call";
    }

    peer.openOnce();
    ASSERT_TRUE(calls.waitUntilFree(kGenerous));
    EXPECT_EQ(calls.call(
                  kNever, [] { return 7; }, "after"),
              7);
}

// Calls that come while one is answered in time wait for it, one after the
// other: never two in flight.
TEST(OneCallAtATimeTest, CallsWithinTheirLimitsTakeTurns) {
    OneCallAtATime calls;
    HungPeer peer;
    const auto callFrom = [&](const char* who) {
        return std::async(std::launch::async,
                          [&, who] { return outcomeOf([&] { return calls.call(kNever, peer.work(), who); }); });
    };
    std::future<std::string> first, second;
    // Opened before the calls are waited for, however the test ends.
    const std::shared_ptr<void> opens(nullptr, [&](void*) { peer.openOnce(); });
    first = callFrom("first");
    const auto giveUp = std::chrono::steady_clock::now() + kGenerous;
    while (peer.started() == 0 && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    ASSERT_EQ(peer.started(), 1);
    second = callFrom("second");
    peer.openOnce();
    ASSERT_EQ(first.wait_for(kGenerous), std::future_status::ready);
    ASSERT_EQ(second.wait_for(kGenerous), std::future_status::ready);
    EXPECT_EQ(first.get(), "answered");
    EXPECT_EQ(second.get(), "answered");
    EXPECT_EQ(peer.started(), 2);
    EXPECT_EQ(peer.most(), 1) << "two calls were in flight at once";
}

}  // namespace
}  // namespace pos
