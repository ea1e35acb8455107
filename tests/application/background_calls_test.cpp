/*
 * Checks the bridge between the window's loop and the store worker: work runs on the worker, and
 * its result or failure comes back as a callback on the loop's thread. The tests cover the order
 * of outcomes, callbacks that throw, an owner destroyed before its outcome arrives and a worker
 * stopped with calls still queued. Several also look at which thread lets go of callbacks and
 * failures, since that decides whether captured objects are destroyed on the right thread.
 */
#include "application/background_calls.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "domain/core/failure_kind.h"
#include "platform/store_worker.h"
#include "support/log_capture.h"
#include "support/test_loop.h"

namespace pos {
namespace {

class BackgroundCallsTest : public ::testing::Test {
protected:
    std::shared_ptr<test::TestLoop> loop = std::make_shared<test::TestLoop>();
    std::shared_ptr<StoreWorker> worker = std::make_shared<StoreWorker>();
};

TEST_F(BackgroundCallsTest, WorkRunsOnTheWorkerAndItsOutcomeComesBackThroughTheLoopInOrder) {
    BackgroundCalls calls(worker, loop);
    std::vector<std::string> seen;
    const auto testThread = std::this_thread::get_id();
    // The work reports 1 only when it ran on the worker, so "value 1" proves the thread of the
    // work and the first check in the callback proves the thread of the result.
    calls.run([&] { return worker->onWorkerThread() ? 1 : 0; },
              [&](int onWorker) {
                  EXPECT_EQ(std::this_thread::get_id(), testThread);
                  seen.push_back("value " + std::to_string(onWorker));
              },
              nullptr);
    calls.run([]() -> int { throw std::runtime_error("refused"); }, [&](int) { seen.push_back("value"); },
              [&](std::exception_ptr error) {
                  onFailureOf<std::runtime_error>(
                      error, [&](const auto& e) { seen.push_back(std::string("error ") + e.what()); });
              });
    calls.run([] {}, [&] { seen.push_back("done"); }, nullptr);
    // Holds even if the worker has finished all three calls by now, because outcomes wait for the
    // loop to be turned by this thread.
    EXPECT_TRUE(seen.empty()) << "nothing comes back before the loop runs";
    ASSERT_TRUE(loop->settle(*worker));
    EXPECT_EQ(seen, (std::vector<std::string>{"value 1", "error refused", "done"}));
}

// Hands each callback to the test thread and holds the worker until the test
// thread has run it and let it go: whatever the worker still holds afterwards
// is released on the worker.
class HandOverDispatcher final : public Dispatcher {
public:
    void dispatch(std::function<void()> callback) override {
        std::unique_lock lock(mutex_);
        pending_ = std::move(callback);
        changed_.notify_all();
        // The same condition variable serves both directions, so each side waits with its own
        // predicate: the worker for an empty slot, the test thread for a filled one.
        changed_.wait(lock, [this] { return !pending_; });
    }
    void runOne() {
        std::function<void()> callback;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return static_cast<bool>(pending_); });
            callback = std::move(pending_);
            // A moved-from std::function is left in an unspecified state, so the slot is cleared
            // explicitly; the waiting dispatch() goes by its emptiness.
            pending_ = nullptr;
        }
        callback();
        // Drops this copy here, before the worker is woken, so that its captures are let go on the
        // test thread.
        callback = nullptr;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> pending_;
};

TEST_F(BackgroundCallsTest, CallbacksAreReleasedOnTheLoopNeverOnTheWorker) {
    // Records on which thread the callbacks' captures were let go.
    struct Witness {
        explicit Witness(std::thread::id* where) : releasedOn(where) {}
        ~Witness() { *releasedOn = std::this_thread::get_id(); }
        std::thread::id* releasedOn;
    };
    auto handOver = std::make_shared<HandOverDispatcher>();
    std::thread::id releasedOn;
    int value = 0;
    {
        // At the end of this block both the owner and the test's own reference to the witness are
        // gone. Whoever still holds the callback then decides where the witness is destroyed.
        BackgroundCalls calls(worker, handOver);
        auto witness = std::make_shared<Witness>(&releasedOn);
        calls.run([] { return 7; }, [witness, &value](int v) { value = v; }, nullptr);
    }
    BackgroundCalls later(worker, handOver);
    bool done = false;
    later.run([] {}, [&done] { done = true; }, nullptr);
    handOver->runOne();
    // The second hand-over can only arrive once the worker has left the first dispatch() and let
    // go of what it held there, so releasedOn is read after the worker had its chance to be last.
    handOver->runOne();
    EXPECT_EQ(value, 0) << "its owner is gone: dropped";
    EXPECT_EQ(releasedOn, std::this_thread::get_id());
}

TEST_F(BackgroundCallsTest, WhatACallbackThrowsIsLoggedAndTakenByTheFailurePathAndTheNextCallRuns) {
    using Seen = std::vector<std::string>;
    // Takes any arguments, so the same helper serves as a result callback with or without a value
    // and as a failure callback.
    const auto throwing = [](const char* what) { return [what](auto&&...) { throw std::runtime_error(what); }; };
    struct Case {
        const char* name;
        std::function<void(BackgroundCalls&, Seen&)> run;
        Seen seen;
        std::vector<std::string> logged;
    };
    const Case cases[] = {
        {"the result's callback throws",
         [&](BackgroundCalls& calls, Seen& seen) {
             // An exception from the result callback goes two ways: it is logged, and it is handed
             // to the failure callback as if the work itself had failed. Without a failure
             // callback only the log line remains, and an exception from the failure callback is
             // logged and goes no further.
             calls.run([] { return 1; }, throwing("cannot show 1"),
                       [&seen](std::exception_ptr error) { seen.push_back("error " + describeFailure(error)); });
         },
         {"error cannot show 1"},
         {"a call's result could not be taken: cannot show 1"}},
        {"the result's callback throws, no failure path",
         [&](BackgroundCalls& calls, Seen&) { calls.run([] {}, throwing("cannot show it"), nullptr); },
         {},
         {"a call's result could not be taken: cannot show it"}},
        {"the failure's callback throws",
         [&](BackgroundCalls& calls, Seen&) {
             calls.run([]() -> int { throw std::runtime_error("refused"); }, [](int) {},
                       throwing("cannot show refused"));
         },
         {},
         {"a call's failure could not be taken: cannot show refused"}},
        {"both callbacks throw",
         [&](BackgroundCalls& calls, Seen&) {
             calls.run([] { return 2; }, throwing("cannot show 2"), throwing("cannot show that"));
         },
         {},
         {"a call's result could not be taken: cannot show 2",
          "a call's failure could not be taken: cannot show that"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, so a line logged by an earlier one cannot satisfy the
        // check.
        test::LogCapture log;
        BackgroundCalls calls(worker, loop);
        Seen seen;
        c.run(calls, seen);
        // Queued behind the throwing call: "next" appears only if neither the worker nor the loop
        // was stopped by the exception.
        calls.run([] {}, [&seen] { seen.push_back("next"); }, nullptr);
        ASSERT_TRUE(loop->settle(*worker));
        Seen expected = c.seen;
        expected.push_back("next");
        EXPECT_EQ(seen, expected);
        for (const auto& line : c.logged) EXPECT_NE(log.text().find(line), std::string::npos) << line;
    }
}

TEST_F(BackgroundCallsTest, AnOutcomeForAnOwnerThatIsGoneIsDropped) {
    bool called = false;
    {
        BackgroundCalls calls(worker, loop);
        calls.run([] { return 1; }, [&called](int) { called = true; }, nullptr);
    }
    // The owner went before the loop was first turned, so the outcome is dropped whether or not
    // the worker had already finished the job.
    ASSERT_TRUE(loop->settle(*worker));
    EXPECT_FALSE(called);
}

// A failure shared between the worker and the loop is freed by whichever lets
// go last, through the C++ runtime's uninstrumented reference count: when the
// worker is last, ThreadSanitizer sees no order with the loop's read of it and
// reports a race. Many rounds, so that the worker is late in some of them.
TEST_F(BackgroundCallsTest, AFailureIsHandedToTheLoopWhole) {
    BackgroundCalls calls(worker, loop);
    // Must not be empty, as a non-empty seen is the signal that ends each round.
    const std::string message(200, 'x');
    for (int round = 0; round < 300; ++round) {
        std::string seen;
        calls.run([message]() -> int { throw std::runtime_error(message); }, [](int) {},
                  [&seen](std::exception_ptr error) {
                      onFailureOf<std::runtime_error>(error, [&seen](const auto& e) { seen = e.what(); });
                  });
        // Waits for the callback only, not for the worker to become quiet as settle() does, so the
        // worker may still be letting go of the failure while the loop reads it.
        ASSERT_TRUE(loop->runUntil([&] { return !seen.empty(); }));
        ASSERT_EQ(seen, message);
    }
}

TEST_F(BackgroundCallsTest, ACallStillQueuedWhenTheWorkerStopsReachesItsFailurePath) {
    BackgroundCalls calls(worker, loop);
    std::promise<void> started;
    std::promise<void> release;
    // Occupies the worker until release is set, which keeps the next call in the queue. Waiting
    // for started ensures that this job is already running when the shutdown comes and is not
    // cancelled itself.
    calls.post([&started, released = release.get_future().share()] {
        started.set_value();
        released.wait();
    });
    started.get_future().wait();
    std::vector<std::string> seen;
    calls.run([] { return 1; }, [&](int) { seen.push_back("value"); },
              [&](std::exception_ptr error) {
                  if (isFailureOf<JobCancelled>(error)) seen.push_back("cancelled");
              });
    // The shutdown may have to wait for the blocked job, so it gets its own thread while this one
    // turns the loop that delivers the cancellation.
    std::thread stopping([this] { worker->shutdown(); });
    // The answer is kept and checked only after release and join: leaving the test earlier would
    // keep the worker blocked and destroy a joinable thread, which ends the program.
    const bool told = loop->runUntil([&] { return !seen.empty(); });
    release.set_value();
    stopping.join();
    EXPECT_TRUE(told) << "the caller was never told";
    EXPECT_EQ(seen, (std::vector<std::string>{"cancelled"}));
}

}  // namespace
}  // namespace pos
