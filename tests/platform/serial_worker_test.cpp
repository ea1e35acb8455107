/*
 * Runs jobs on a store worker and checks their order, how their results travel and what shutdown
 * does to them. A job given to post just runs on the worker's thread; one given to submit also
 * passes its value or its exception to a dispatcher, which decides on which thread the callback
 * runs. The tests wait on promises set by jobs, not on timings. A short test of the manual clock
 * closes the file.
 */
#include "platform/store_worker.h"

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "domain/core/failure_kind.h"
#include "platform/clock.h"
#include "support/inline_dispatcher.h"
#include "support/manual_clock.h"
#include "support/test_loop.h"

namespace pos {
namespace {

// Collects results on the test's thread, like the UI thread would.
class QueueDispatcher : public Dispatcher {
public:
    // Called on the worker's thread while the test may be draining, hence the lock.
    void dispatch(std::function<void()> callback) override {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(callback));
    }
    // Runs what has been collected so far on the calling thread and returns how many callbacks
    // ran. They are swapped out under the lock but run without it, so a callback may dispatch
    // again without a deadlock; what it adds waits for the next drain.
    size_t drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(pending_);
        }
        for (auto& f : batch) f();
        return batch.size();
    }

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

TEST(StoreWorker, RunsJobsOneAtATimeInSubmissionOrderOnOneThread) {
    // These have no lock: only jobs write them, and the test reads them after the worker is gone.
    std::vector<int> order;
    std::set<std::thread::id> threads;
    std::atomic<int> running{0};
    bool overlapped = false;
    {
        StoreWorker worker;
        std::promise<void> last;
        for (int i = 0; i < 200; ++i) {
            worker.post([&, i] {
                // The counter is back at 0 between jobs, so a value above 1 means that a second
                // job started inside another.
                if (++running > 1) overlapped = true;
                order.push_back(i);
                threads.insert(std::this_thread::get_id());
                --running;
            });
        }
        // Jobs run in order, so once this one has run, the 200 before it have too. Without the
        // wait, leaving the scope could end the worker with jobs still queued.
        worker.post([&] { last.set_value(); });
        last.get_future().wait();
    }
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(order[i], i);
    EXPECT_EQ(threads.size(), 1u);
    EXPECT_NE(*threads.begin(), std::this_thread::get_id());
    EXPECT_FALSE(overlapped);
}

TEST(StoreWorker, DeliversValuesAndErrorsThroughTheDispatcher) {
    auto dispatcher = std::make_shared<QueueDispatcher>();
    std::vector<std::string> delivered;
    std::promise<void> done;
    {
        StoreWorker worker;
        worker.submit([] { return 42; }, dispatcher, [&](int v) { delivered.push_back("value " + std::to_string(v)); },
                      [&](std::exception_ptr) { delivered.push_back("unexpected error"); });
        worker.submit([]() -> int { throw std::runtime_error("connection lost"); }, dispatcher,
                      [&](int) { delivered.push_back("unexpected value"); },
                      [&](std::exception_ptr e) {
                          // The exception arrives as an exception_ptr, and this helper calls the
                          // function with the typed error if it is of the named type.
                          onFailureOf<std::runtime_error>(e, [&](const std::runtime_error& err) {
                              delivered.push_back(std::string("error ") + err.what());
                          });
                      });
        // A job that returns nothing has a value callback without a parameter.
        worker.submit([] {}, dispatcher, [&] { delivered.push_back("done"); }, [](std::exception_ptr) {});
        // By the time this job runs, the three results before it have been handed to the
        // dispatcher, so the empty list checked below means held back, not late.
        worker.post([&] { done.set_value(); });
        done.get_future().wait();
        EXPECT_TRUE(delivered.empty()) << "results arrive only when the receiving thread runs them";
    }
    EXPECT_EQ(dispatcher->drain(), 3u);
    EXPECT_EQ(delivered, (std::vector<std::string>{"value 42", "error connection lost", "done"}));
}

// A failure shared between the worker and the receiving thread is freed by
// whichever lets go last, through the C++ runtime's uninstrumented reference
// count: when the worker is last, ThreadSanitizer sees no order with the
// receiver's read of it and reports a race. Many rounds, so that the worker is
// late in some of them.
TEST(StoreWorker, AFailureIsHandedToTheReceiverWhole) {
    StoreWorker worker;
    auto loop = std::make_shared<test::TestLoop>();
    const std::string message(200, 'x');
    for (int round = 0; round < 300; ++round) {
        // The text doubles as the sign that the callback ran, which works because the message is
        // never empty. The callback refers to this local, so the round must not end before it has
        // run.
        std::string seen;
        worker.submit([message]() -> int { throw std::runtime_error(message); }, loop, [](int) {},
                      [&seen](std::exception_ptr error) {
                          onFailureOf<std::runtime_error>(error, [&seen](const auto& e) { seen = e.what(); });
                      });
        ASSERT_TRUE(loop->runUntil([&] { return !seen.empty(); }));
        ASSERT_EQ(seen, message);
    }
}

TEST(StoreWorker, AThrowingJobDoesNotStopTheQueue) {
    std::vector<int> ran;
    {
        StoreWorker worker;
        std::promise<void> last;
        worker.post([&] { ran.push_back(1); });
        // A posted job has no error callback, so its exception reaches nobody. It must neither end
        // the thread nor hold up job 3.
        worker.post([] { throw std::runtime_error("boom"); });
        worker.post([&] { ran.push_back(3); });
        worker.post([&] { last.set_value(); });
        last.get_future().wait();
    }
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

TEST(StoreWorker, InlineDispatcherRunsResultsOnTheWorker) {
    // Declared before the worker and so destroyed after it: the callback sets it from the worker's
    // thread.
    std::promise<bool> onWorker;
    StoreWorker worker;
    worker.submit([] { return 1; }, std::make_shared<InlineDispatcher>(),
                  [&](int) { onWorker.set_value(worker.onWorkerThread()); }, [](std::exception_ptr) {});
    EXPECT_TRUE(onWorker.get_future().get());
}

// With a silent database every statement waits out its whole limit: at exit
// only the running one is waited for.
TEST(StoreWorker, ShutdownEndsTheRunningJobDropsTheQueuedOnesAndTellsTheirCallers) {
    StoreWorker worker;
    std::promise<void> started;
    std::promise<void> release;
    std::atomic<bool> runningEnded{false};
    // The future is shared because a job kept in a std::function must be copyable, and a plain
    // std::future is not.
    worker.post([&started, released = release.get_future().share(), &runningEnded] {
        started.set_value();
        released.wait();
        runningEnded = true;
    });
    // Without this wait the job might still be queued at shutdown and be dropped like the others.
    started.get_future().wait();

    std::atomic<int> queuedRan{0};
    std::promise<void> toldByPost;
    auto dispatcher = std::make_shared<QueueDispatcher>();
    std::vector<std::string> told;
    worker.post([&] { ++queuedRan; });  // no one waits on it
    // For a submitted job, being dropped counts as a failure: its error callback gets JobCancelled
    // through the dispatcher.
    worker.submit([&] { return ++queuedRan; }, dispatcher, [&](int) { told.push_back("value"); },
                  [&](std::exception_ptr error) {
                      told.push_back(isFailureOf<JobCancelled>(error) ? "cancelled" : "other error");
                  });
    worker.submit([&] { ++queuedRan; }, dispatcher, [&] { told.push_back("done"); },
                  [&](std::exception_ptr) { told.push_back("cancelled"); });
    // The second function of post is called when the job is dropped. It comes without the
    // dispatcher, so the test can wait for it before any drain.
    worker.post([&] { ++queuedRan; }, [&] { toldByPost.set_value(); });

    // Shutdown blocks until the running job ends, and that job waits for release. Calling it on
    // this thread would never return.
    auto stopping = std::async(std::launch::async, [&worker] { worker.shutdown(); });
    // The queue is dropped before the running job ends; shutdown still waits for it.
    // (A safety net, not a timing: a queue that is run instead of dropped never tells.)
    EXPECT_EQ(toldByPost.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    // A wait of zero seconds only asks whether shutdown has returned, which it cannot have done
    // before release is set.
    EXPECT_EQ(stopping.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    EXPECT_THROW(worker.post([&] { ++queuedRan; }), std::logic_error) << "a stopping worker takes no new job";
    release.set_value();
    stopping.get();

    EXPECT_TRUE(runningEnded);
    EXPECT_EQ(queuedRan, 0);
    // Two, since only the submitted jobs report through the dispatcher. Their callbacks run inside
    // this call, so told is filled only after it.
    EXPECT_EQ(dispatcher->drain(), 2u);
    EXPECT_EQ(told, (std::vector<std::string>{"cancelled", "cancelled"}));
}

TEST(ManualClock, StandsStillUntilMoved) {
    using namespace std::chrono;
    ManualClock clock(TimePoint{} + hours(24));
    // Reading through the base reference shows that code holding only a Clock sees the test's
    // moves.
    const Clock& asClock = clock;
    EXPECT_EQ(asClock.now(), TimePoint{} + hours(24));
    clock.advance(milliseconds(500));
    EXPECT_EQ(asClock.now(), TimePoint{} + hours(24) + milliseconds(500));
}

}  // namespace
}  // namespace pos
