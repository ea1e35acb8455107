/*
 * Tests a queue that runs asynchronous operations one at a time, although their parts hop between
 * a store worker, a network worker and the test's loop. A miniature screen enqueues scans; a gate
 * can block the network part so that a test can inspect what is waiting behind it. The workers log
 * what they did under a lock, while published results and failures are collected separately.
 * Together the two records show the order of scans, the silence after closing, and that an
 * operation which ends badly does not block the next.
 */
#include "platform/operation_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "application/background_calls.h"
#include "platform/debug_log.h"
#include "platform/network_worker.h"
#include "platform/store_worker.h"
#include "support/log_capture.h"
#include "support/test_loop.h"

namespace pos {
namespace {

// Holds a worker until the test lets it go. Once it holds, it wakes the
// test's loop, which waits for it with `held`.
class Gate {
public:
    explicit Gate(std::shared_ptr<Dispatcher> loop) : loop_(std::move(loop)) {}

    // Runs on the worker. The flag is set before the empty callback is dispatched, so that when
    // the loop wakes and tests its condition it already finds the gate held.
    void hold() {
        held_ = true;
        loop_->dispatch([] {});
        opened_.wait();
    }
    bool held() const { return held_; }
    // May be called once: a second set_value on the promise throws.
    void open() { open_.set_value(); }

private:
    std::shared_ptr<Dispatcher> loop_;
    // Atomic because the worker writes it while the test's thread reads it.
    std::atomic<bool> held_ = false;
    std::promise<void> open_;
    // Made from the promise above, so it has to stay declared after it.
    std::shared_future<void> opened_ = open_.get_future().share();
};

// What the workers did, in order; written from their threads.
class Lookups {
public:
    void add(const std::string& what) {
        std::lock_guard lock(mutex_);
        seen_.push_back(what);
    }
    // Returns a copy made under the lock, so a test can compare it while the workers go on adding.
    std::vector<std::string> seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> seen_;
};

// What reached a screen: the states it published and the failures it showed.
struct Seen {
    std::vector<std::string> published;
    std::vector<std::string> failures;
};

// A screen's state holder in miniature. A scan looks its code up on the store
// worker and, when `checked`, has the server check the answer on the network
// worker; then it publishes what it found as the screen's state.
struct Screen {
    Screen(const std::shared_ptr<StoreWorker>& storeWorker, const std::shared_ptr<NetworkWorker>& networkWorker,
           const std::shared_ptr<Dispatcher>& loop, std::shared_ptr<Lookups> workersDid, Seen& screenSaw)
        : store(storeWorker, loop), network(networkWorker, loop), lookups(std::move(workersDid)), seen(&screenSaw) {}

    // An unchecked scan of B publishes "B found" after one store job. A checked scan of A first
    // gets "A found" from the store, passes it to the network job and publishes "A found and
    // checked". A gate, when given, blocks that network job.
    void scan(const std::string& code, bool checked, const std::shared_ptr<Gate>& serverHeld = nullptr) {
        queue.enqueue(
            "scan " + code,
            [this, code, checked, serverHeld](const OperationQueue::Handle& op) {
                // This callback and the lookup below copy the pointers they need instead of
                // capturing the screen, so a job that is still running when the screen is
                // destroyed does not reach into it.
                auto publish = [seen = seen](const std::string& found) { seen->published.push_back(found); };
                auto lookUp = [lookups = lookups, code] {
                    lookups->add("store " + code);
                    return code + " found";
                };
                if (!checked) {
                    // finish publishes the result and ends the operation; failure ends it with the
                    // error. One of the two has to happen before the next scan can start.
                    store.run(lookUp, op.finish(publish), op.failure());
                    return;
                }
                // step handles an intermediate result and leaves the operation open, so the queue
                // keeps later scans waiting during the network part. The handle is copied into the
                // callback because the ending now belongs to that second part.
                store.run(lookUp, op.step([this, op, publish, serverHeld](const std::string& found) {
                    network.run(
                        [lookups = lookups, found, serverHeld] {
                            // The gate comes before the log entry, so "network ..." appears in the
                            // record after the test has opened it.
                            if (serverHeld) serverHeld->hold();
                            lookups->add("network " + found);
                            return found + " and checked";
                        },
                        op.finish(publish), op.failure());
                }),
                          op.failure());
            },
            failed());
    }

    OperationQueue::Failed failed() {
        return [seen = seen](std::exception_ptr error) { seen->failures.push_back(describeFailure(error)); };
    }

    BackgroundCalls store;
    BackgroundCalls network;
    std::shared_ptr<Lookups> lookups;
    Seen* seen;
    // Declared last and so destroyed first, while the two background call objects that its
    // operations use still exist.
    OperationQueue queue;
};

class OperationQueueTest : public ::testing::Test {
protected:
    // Uses the lookups object current at this moment, so a test that replaces it must do so before
    // making the screen.
    std::unique_ptr<Screen> newScreen() {
        return std::make_unique<Screen>(storeWorker, networkWorker, loop, lookups, seen);
    }

    // Both workers and everything they hand back, until all are quiet.
    void settle() {
        // A store result can start a network job, whose result can in turn start the next scan on
        // the store worker, so one pass over both may leave work behind. A failed ASSERT here
        // returns from settle alone, not from the test calling it.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(loop->settle(*storeWorker));
            ASSERT_TRUE(loop->settle(*networkWorker));
        }
    }

    std::shared_ptr<test::TestLoop> loop = std::make_shared<test::TestLoop>();
    std::shared_ptr<Lookups> lookups = std::make_shared<Lookups>();
    // Screens keep its address, so tests reset it in place between cases.
    Seen seen;
    std::shared_ptr<StoreWorker> storeWorker = std::make_shared<StoreWorker>();
    std::shared_ptr<NetworkWorker> networkWorker = std::make_shared<NetworkWorker>();
};

TEST_F(OperationQueueTest, ScansThatArriveWhileOneWaitsForTheServerRunAfterItInOrder) {
    auto screen = newScreen();
    auto server = std::make_shared<Gate>(loop);
    screen->scan("A", true, server);
    screen->scan("B", false);
    screen->scan("C", true);
    screen->scan("D", false);

    ASSERT_TRUE(loop->runUntil([&] { return server->held(); }));
    // The store worker has nothing to do while A waits for the server. If B were allowed to
    // overtake, its lookup would be in the record by now.
    ASSERT_TRUE(loop->settle(*storeWorker));
    EXPECT_EQ(lookups->seen(), std::vector<std::string>{"store A"}) << "the later scans wait their turn";
    EXPECT_TRUE(seen.published.empty());
    EXPECT_FALSE(screen->queue.idle());

    server->open();
    ASSERT_TRUE(loop->runUntil([&] { return seen.published.size() == 4; }));
    settle();
    EXPECT_EQ(seen.published,
              (std::vector<std::string>{"A found and checked", "B found", "C found and checked", "D found"}))
        << "each scan publishes its own result, none overwrites an earlier one";
    // C's network part comes before D's store part, so the whole of a scan, not just its first
    // job, keeps the next one out.
    EXPECT_EQ(lookups->seen(), (std::vector<std::string>{"store A", "network A found", "store B", "store C",
                                                         "network C found", "store D"}));
    EXPECT_TRUE(seen.failures.empty());
    EXPECT_TRUE(screen->queue.idle());
}

TEST_F(OperationQueueTest, AScreenClosedMeanwhileReceivesNothing) {
    struct Case {
        const char* name;
        std::function<void(std::unique_ptr<Screen>&)> close;
    };
    const Case cases[] = {
        {"its queue closed", [](std::unique_ptr<Screen>& screen) { screen->queue.close(); }},
        {"the screen gone", [](std::unique_ptr<Screen>& screen) { screen.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A record of its own per case: a job left from an earlier case would write to that case's
        // object and not into this one.
        auto local = std::make_shared<Lookups>();
        lookups = local;
        seen = {};
        test::LogCapture log;
        auto screen = newScreen();
        auto server = std::make_shared<Gate>(loop);
        screen->scan("A", true, server);
        screen->scan("B", false);
        screen->scan("C", true);
        ASSERT_TRUE(loop->runUntil([&] { return server->held(); }));

        // Closes while A's network job is blocked on its worker. The job itself still runs to its
        // end and is logged, but its result must not be published, and B and C must not start.
        c.close(screen);
        server->open();
        settle();

        EXPECT_EQ(local->seen(), (std::vector<std::string>{"store A", "network A found"}))
            << "the waiting scans never start";
        EXPECT_TRUE(seen.published.empty());
        EXPECT_TRUE(seen.failures.empty());
        EXPECT_EQ(log.text().find("ended without finishing"), std::string::npos) << "a closed screen is owed nothing";
        // Null in the case where the screen was destroyed; the closed queue can still be asked to
        // take a scan.
        if (screen) {
            screen->scan("E", false);
            settle();
            EXPECT_TRUE(seen.published.empty()) << "a closed queue takes nothing more";
        }
    }
}

TEST_F(OperationQueueTest, AnOperationThatFailsOrThrowsStillLetsTheNextOneStart) {
    struct Case {
        const char* name;
        std::function<void(Screen&)> enqueue;
        // Texts expected from the failure handler; empty when the operation's trouble is not
        // reported there.
        std::vector<std::string> failures;
        const char* logged;  // what the debug log says of it, if anything
    };
    const auto lookUp = [] { return std::string("found"); };
    const Case cases[] = {
        {"its lookup fails",
         [](Screen& s) {
             s.queue.enqueue(
                 "lookup",
                 [&s](const OperationQueue::Handle& op) {
                     // Throws on the worker, and the error reaches the handler through op.failure.
                     // This is an ordinary failure, so the case expects no particular log text.
                     s.store.run([]() -> std::string { throw std::runtime_error("connection lost"); },
                                 op.finish([](const std::string&) {}), op.failure());
                 },
                 s.failed());
         },
         {"connection lost"},
         nullptr},
        {"it throws as it starts",
         [](Screen& s) {
             // Throws inside the starting function, before a job exists that could end the
             // operation, so the queue itself has to end it.
             s.queue.enqueue(
                 "start", [](const OperationQueue::Handle&) { throw std::runtime_error("bad start"); }, s.failed());
         },
         {"bad start"},
         "start: threw: bad start"},
        {"its result cannot be shown",
         [lookUp](Screen& s) {
             s.queue.enqueue(
                 "show",
                 [&s, lookUp](const OperationQueue::Handle& op) {
                     // The lookup succeeds and the callback given to finish throws; that must
                     // count as a failure and still end the operation.
                     s.store.run(lookUp, op.finish([](const std::string&) { throw std::runtime_error("cannot show"); }),
                                 op.failure());
                 },
                 s.failed());
         },
         {"cannot show"},
         "show: threw: cannot show"},
        {"it forgets to end",
         [lookUp](Screen& s) {
             s.queue.enqueue(
                 "forgetful",
                 [&s, lookUp](const OperationQueue::Handle& op) {
                     // With step in place of finish, the lookup succeeds but nothing ends the
                     // operation. The queue has to notice this, report it as a failure and move
                     // on.
                     s.store.run(lookUp, op.step([](const std::string&) {}), op.failure());
                 },
                 s.failed());
         },
         {"forgetful ended without finishing"},
         "forgetful: ended without finishing"},
        {"it ends twice",
         [lookUp](Screen& s) {
             s.queue.enqueue(
                 "twice",
                 [&s, lookUp](const OperationQueue::Handle& op) {
                     // The callback ends the operation through done, and finish then ends it
                     // again. The second ending is logged and must leave the following operation
                     // alone.
                     s.store.run(lookUp, op.finish([op](const std::string&) { op.done(); }), op.failure());
                 },
                 s.failed());
         },
         {},
         "twice: ended a second time"},
        {"its failure path throws",
         [](Screen& s) {
             s.queue.enqueue(
                 "clumsy",
                 [](const OperationQueue::Handle& op) {
                     // Fails directly, with a handler that throws in turn. That handler records
                     // nothing, so the list of failures stays empty and the log carries the
                     // message.
                     op.fail(std::make_exception_ptr(std::runtime_error("refused")));
                 },
                 [](std::exception_ptr) { throw std::runtime_error("no way to show it"); });
         },
         {},
         "clumsy: its failure path threw: no way to show it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto local = std::make_shared<Lookups>();
        lookups = local;
        seen = {};
        test::LogCapture log;
        auto screen = newScreen();
        auto server = std::make_shared<Gate>(loop);

        // Enqueued ahead of G1 and G2, so their progress shows whether this operation gave up its
        // place in the queue.
        c.enqueue(*screen);
        // The next two: the first waits for the server, so a second ending of
        // the failed one that wrongly ended it would let the last one start.
        screen->scan("G1", true, server);
        screen->scan("G2", false);
        ASSERT_TRUE(loop->runUntil([&] { return server->held(); }));
        // Lets the free store worker finish whatever it was given: had G1 been ended too early,
        // "store G2" would follow "store G1" in the record.
        ASSERT_TRUE(loop->settle(*storeWorker));
        EXPECT_EQ(local->seen(), std::vector<std::string>{"store G1"});

        server->open();
        // Both results must arrive even though the operation before them went wrong; settling
        // afterwards gives surplus results or failures time to show up.
        ASSERT_TRUE(loop->runUntil([&] { return seen.published.size() == 2; }));
        settle();
        EXPECT_EQ(seen.published, (std::vector<std::string>{"G1 found and checked", "G2 found"}));
        EXPECT_EQ(seen.failures, c.failures);
        if (c.logged) {
            EXPECT_NE(log.text().find(c.logged), std::string::npos) << log.text();
        }
        EXPECT_TRUE(screen->queue.idle());
    }
}

}  // namespace
}  // namespace pos
