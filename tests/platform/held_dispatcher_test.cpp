/*
 * Exercises a dispatcher that keeps callbacks until release gives it a loop, and passes them to
 * that loop from then on. A queued loop, which waits for runAll, and an inline one, which runs
 * callbacks at once, show that the order survives the handover, also when a callback or another
 * thread dispatches meanwhile.
 */
#include "platform/held_dispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/inline_dispatcher.h"
#include "support/queued_dispatcher.h"

namespace pos {
namespace {

TEST(HeldDispatcher, KeepsWhatComesBeforeTheLoopAndHandsItOnInOrder) {
    HeldDispatcher held;
    std::vector<std::string> ran;
    held.dispatch([&] { ran.push_back("first"); });
    held.dispatch([&] { ran.push_back("second"); });
    EXPECT_TRUE(ran.empty()) << "nothing runs before the loop exists";

    const auto loop = std::make_shared<QueuedDispatcher>();
    held.release(loop);
    held.dispatch([&] { ran.push_back("third"); });
    EXPECT_TRUE(ran.empty()) << "handed to the loop, which runs them in its own time";
    loop->runAll();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third"}));
}

TEST(HeldDispatcher, ALoopThatRunsAtOnceMayDispatchAgainFromAHeldCallback) {
    HeldDispatcher held;
    std::vector<int> ran;
    // This callback dispatches while release is still handing over, so release must not run it
    // under a non-recursive lock that dispatch also takes. At that moment 2 is already held, so 3
    // has to queue behind it.
    held.dispatch([&] {
        ran.push_back(1);
        held.dispatch([&] { ran.push_back(3); });
    });
    held.dispatch([&] { ran.push_back(2); });
    held.release(std::make_shared<InlineDispatcher>());
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3})) << "what a held callback dispatches comes after the rest held";
    held.dispatch([&] { ran.push_back(4); });
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
}

TEST(HeldDispatcher, AWorkerDispatchingWhileTheLoopIsGivenLosesNothingAndKeepsItsOrder) {
    constexpr int kCount = 2000;
    HeldDispatcher held;
    const auto loop = std::make_shared<QueuedDispatcher>();
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 0; i < kCount; ++i) held.dispatch([&ran, i] { ran.push_back(i); });
    });
    // Races with the worker on purpose: its callbacks may arrive before, during or after the
    // handover. The list needs no lock, because the callbacks run in runAll on this thread, after
    // the join.
    held.release(loop);
    worker.join();
    loop->runAll();
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(ran[static_cast<std::size_t>(i)], i);
}

TEST(HeldDispatcher, IsGivenOneLoopOnce) {
    HeldDispatcher held;
    // A refused null does not use up the one release: the next call still succeeds.
    EXPECT_THROW(held.release(nullptr), std::invalid_argument);
    held.release(std::make_shared<InlineDispatcher>());
    EXPECT_THROW(held.release(std::make_shared<InlineDispatcher>()), std::logic_error);
}

}  // namespace
}  // namespace pos
