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

#include "platform/clock.h"

namespace pos {
namespace {

// Collects results on the test's thread, like the UI thread would.
class QueueDispatcher : public Dispatcher {
public:
    void dispatch(std::function<void()> callback) override {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(callback));
    }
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
    std::vector<int> order;
    std::set<std::thread::id> threads;
    std::atomic<int> running{0};
    bool overlapped = false;
    {
        StoreWorker worker;
        for (int i = 0; i < 200; ++i) {
            worker.post([&, i] {
                if (++running > 1) overlapped = true;
                order.push_back(i);
                threads.insert(std::this_thread::get_id());
                --running;
            });
        }
    }  // destruction drains the queue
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
                          try {
                              std::rethrow_exception(e);
                          } catch (const std::runtime_error& err) {
                              delivered.push_back(std::string("error ") + err.what());
                          }
                      });
        worker.submit([] {}, dispatcher, [&] { delivered.push_back("done"); }, [](std::exception_ptr) {});
        worker.post([&] { done.set_value(); });
        done.get_future().wait();
        EXPECT_TRUE(delivered.empty()) << "results arrive only when the receiving thread runs them";
    }
    EXPECT_EQ(dispatcher->drain(), 3u);
    EXPECT_EQ(delivered, (std::vector<std::string>{"value 42", "error connection lost", "done"}));
}

TEST(StoreWorker, AThrowingJobDoesNotStopTheQueue) {
    std::vector<int> ran;
    {
        StoreWorker worker;
        worker.post([&] { ran.push_back(1); });
        worker.post([] { throw std::runtime_error("boom"); });
        worker.post([&] { ran.push_back(3); });
    }
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

TEST(StoreWorker, InlineDispatcherRunsResultsOnTheWorker) {
    std::promise<bool> onWorker;
    StoreWorker worker;
    worker.submit([] { return 1; }, std::make_shared<InlineDispatcher>(),
                  [&](int) { onWorker.set_value(worker.onWorkerThread()); }, [](std::exception_ptr) {});
    EXPECT_TRUE(onWorker.get_future().get());
}

TEST(ManualClock, StandsStillUntilMoved) {
    using namespace std::chrono;
    ManualClock clock(TimePoint{} + hours(24));
    const Clock& asClock = clock;
    EXPECT_EQ(asClock.now(), TimePoint{} + hours(24));
    clock.advance(milliseconds(500));
    EXPECT_EQ(asClock.now(), TimePoint{} + hours(24) + milliseconds(500));
}

}  // namespace
}  // namespace pos
