/*
 * Starts an update schedule over a fetch function that only counts its calls and notes its thread,
 * so no network is used. After the worker's queue has run, one fetch must have happened there and
 * a repeating hourly timer must be active.
 */
#include "shell/update_schedule.h"

#include <atomic>
#include <future>

#include <gtest/gtest.h>

namespace pos {
namespace {

// Blocks until a job posted now has run. It relies on the worker running jobs in the order posted,
// so whatever was queued before has ended too.
void drain(StoreWorker& worker) {
    std::promise<void> reached;
    worker.post([&reached] { reached.set_value(); });
    reached.get_future().wait();
}

TEST(UpdateSchedule, ChecksAtOnceOnTheWorkerAndThenHourly) {
    auto worker = std::make_shared<StoreWorker>();
    std::atomic<int> fetches{0};
    std::atomic<bool> onWorker{false};
    auto checker = std::make_shared<UpdateChecker>("http://127.0.0.1:5002/appcast.xml", "1.0.0",
                                                   [&](const std::string&) -> std::string {
                                                       ++fetches;
                                                       onWorker = worker->onWorkerThread();
                                                       return "<rss/>";
                                                   });
    UpdateSchedule schedule(checker, worker);
    EXPECT_FALSE(schedule.timer().isActive());

    schedule.start();
    drain(*worker);
    EXPECT_EQ(fetches, 1);
    EXPECT_TRUE(onWorker) << "the UI thread never waits for the feed";
    EXPECT_TRUE(schedule.timer().isActive());
    EXPECT_FALSE(schedule.timer().isSingleShot());
    EXPECT_EQ(schedule.timer().intervalAsDuration(), std::chrono::seconds(3600));
}

}  // namespace
}  // namespace pos
