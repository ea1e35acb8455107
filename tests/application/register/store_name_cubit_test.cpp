/*
 * Checks how StoreNameCubit gets the store's name to its listeners. Creating the holder starts the
 * read on the worker, and the answer is published only when the loop is run by settle. The tests
 * therefore create, listen or destroy first and settle afterwards. OneStore stands in for the
 * stored data and records which threads read it.
 */
#include "application/register/store_name_cubit.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "generated/s.h"
#include "platform/store_worker.h"
#include "support/one_store.h"
#include "support/test_loop.h"

namespace pos {
namespace {

class StoreNameCubitTest : public ::testing::Test {
protected:
    // The expected failure text comes from S::current(), so a language must be loaded before the
    // cases are built.
    void SetUp() override { S::load(Locale{"en", {}, {}}); }

    std::unique_ptr<StoreNameCubit> holderOver(std::shared_ptr<test::OneStore> store) {
        return std::make_unique<StoreNameCubit>(StoreNameCubit::Services{test::storeServiceOf(std::move(store))},
                                                BackgroundCalls(worker, loop));
    }
    void settle() { ASSERT_TRUE(loop->settle(*worker)); }

    // Worker and loop belong to the fixture, so they are still there to finish a read whose holder
    // has been destroyed.
    std::shared_ptr<StoreWorker> worker = std::make_shared<StoreWorker>();
    std::shared_ptr<test::TestLoop> loop = std::make_shared<test::TestLoop>();
};

TEST_F(StoreNameCubitTest, TheNameIsReadOnTheWorkerAndAFailureIsTheCatalogsMessage) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        bool fails;
        std::string shown;
        std::string failure;
    };
    // The failing case has a stored name too, so the empty name it expects can only come from the
    // failure.
    const Case cases[] = {
        {"named", "新宿店", false, "新宿店", ""},
        {"without a name", std::nullopt, false, "", ""},
        {"the database lost", "新宿店", true, "", S::current().err_com_007()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = std::make_shared<test::OneStore>(c.stored);
        if (c.fails) store->fail();
        auto holder = holderOver(store);
        std::vector<StoreNameState> published;
        auto listening = holder->listen([&](const StoreNameState& state) { published.push_back(state); });
        EXPECT_TRUE(published.empty()) << "the name comes back through the loop";
        settle();

        ASSERT_EQ(published.size(), 1u);
        EXPECT_EQ(published[0].name, c.shown);
        EXPECT_EQ(published[0].outcome.serial, 1u) << "the read has ended";
        EXPECT_EQ(published[0].outcome.failure, c.failure) << "never the database's own text";
        ASSERT_EQ(store->readers().size(), 1u);
        EXPECT_NE(store->readers()[0], std::this_thread::get_id()) << "read on the worker, not the UI thread";
    }
}

TEST_F(StoreNameCubitTest, ANameThatComesBackAfterItsHolderHasGoneReachesNobody) {
    auto store = std::make_shared<test::OneStore>("新宿店");
    auto holder = holderOver(store);
    // The holder goes before the loop has run, so the answer arrives with no one left to take it.
    // Settling must still complete.
    holder.reset();
    settle();
    EXPECT_EQ(store->readers().size(), 1u) << "the read ran, and its answer was dropped";
}

}  // namespace
}  // namespace pos
