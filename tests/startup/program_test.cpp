/*
 * Runs the whole program object from start to exit. The first tests let start-up fail, once for a
 * missing device id and once for an exception of no known kind, and read the failure handed to the
 * end callback. The last one fills the three workers with a running and a queued job each, then
 * destroys the program and checks what became of both.
 */
#include "startup/program.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "generated/locale.h"
#include "generated/s.h"
#include "startup/register_deployment.h"
#include "support/inline_dispatcher.h"

namespace pos {
namespace {

// Starts the program and waits for start-up's end: the failure it ended with, if any.
std::optional<StartupFailure> startedToItsEnd(Program& program) {
    // The promise carries the result from whichever thread reports the end to the test's own
    // thread. An empty optional means that start-up succeeded.
    std::promise<std::optional<StartupFailure>> ended;
    program.start(std::make_shared<InlineDispatcher>(),
                  [&ended](std::optional<StartupFailure> failure) { ended.set_value(std::move(failure)); });
    auto result = ended.get_future();
    if (result.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        ADD_FAILURE() << "start-up never ended";
        return std::nullopt;
    }
    return result.get();
}

TEST(Program, AFailedStartUpIsReportedThroughTheDispatcher) {
    test::RegisterDeployment deployment;
    std::filesystem::remove(deployment.folder / "machine-id");
    Program program(deployment.lookup());
    const auto failure = startedToItsEnd(program);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), StartupFailure::Kind::deviceId);
    // A start that failed still counts as the one run, so a second call throws instead of trying
    // again.
    EXPECT_THROW(program.start(std::make_shared<InlineDispatcher>(), [](auto) {}), std::logic_error) << "runs once";
}

// A failure start-up has no words for (here one that is no standard
// exception) still ends it, with the catalog's text in the cashier's language.
TEST(Program, AStartUpEndedByAFailureOfNoKnownKindSaysSoInTheCatalogsWords) {
    S::load(Locale{"ja", std::nullopt, std::nullopt});
    // An int is thrown from the settings lookup. It has no what() to show, so a handler for
    // std::exception alone would miss it.
    Program program([](const char*) -> const char* { throw 7; });
    const auto failure = startedToItsEnd(program);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), StartupFailure::Kind::other);
    EXPECT_EQ(std::string(failure->what()), S::current().startup_failed_unexpected());
    EXPECT_NE(std::string(failure->what()).find("レジ"), std::string::npos) << "the Japanese catalog's text";
}

TEST(Program, ExitEndsTheRunningJobsAndDropsEveryQueuedOne) {
    auto program = std::make_unique<Program>([](const char*) -> const char* { return nullptr; });
    const std::vector<std::shared_ptr<SerialWorker>> workers = {program->storeWorker(), program->networkWorker(),
                                                                program->printWorker()};
    std::promise<void> release;
    const auto released = release.get_future().share();
    std::atomic<int> ended{0};
    std::atomic<int> queuedRan{0};
    std::vector<std::promise<void>> started(workers.size());
    std::vector<std::promise<void>> cancelled(workers.size());
    std::vector<std::string> reasons(workers.size());
    for (std::size_t i = 0; i < workers.size(); ++i) {
        // The index and the shared future are captured by value because the job runs on after this
        // loop pass has ended, when i has changed or is gone.
        workers[i]->post([&, i, released] {
            started[i].set_value();
            released.wait();
            ++ended;
        });
        // This job waits behind the blocked one. On exit its work must not run; its error callback
        // gets the reason instead.
        workers[i]->submit([&] { ++queuedRan; }, std::make_shared<InlineDispatcher>(), [] {},
                           [&, i](const std::exception_ptr& error) {
                               try {
                                   std::rethrow_exception(error);
                               } catch (const std::exception& e) {
                                   reasons[i] = e.what();
                               }
                               cancelled[i].set_value();
                           });
        // Waiting until the first job runs makes sure that it is no longer in the queue, where
        // exit would drop it, and that it holds up the second job.
        started[i].get_future().wait();
    }

    // Destroying the program waits for the running jobs, and those wait for the release below.
    // Done on the test's own thread, this would never return.
    std::thread exiting([&program] { program.reset(); });
    for (auto& told : cancelled) {
        // A safety net, not a timing: a queue that is run instead of dropped never tells.
        EXPECT_EQ(told.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    }
    // The running jobs are released only after the cancellations were awaited, so queued jobs must
    // be told while their worker is still busy.
    release.set_value();
    exiting.join();
    EXPECT_EQ(ended, 3);
    EXPECT_EQ(queuedRan, 0);
    // Each worker names its role, so a stalled printer never reads as the database.
    EXPECT_EQ(reasons, (std::vector<std::string>{"store worker stopped before the job ran",
                                                 "network worker stopped before the job ran",
                                                 "print worker stopped before the job ran"}));
}

}  // namespace
}  // namespace pos
