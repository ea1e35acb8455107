/*
 * Checks the day's revenue per register: the rounding of percentages, the total over the registers
 * and what stays on show when a read fails. The cubit sends its read to a real store worker, and
 * the result reaches the state when the test runs its loop. ScriptedRegisters is shared by the
 * test and the service under the cubit, so rows, failures and a held read can be set up after the
 * cubit is built. Each read has to pass through loading before it ends as loaded or failed.
 */
#include "application/store_operation/daily_revenue_cubit.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "application/store_operation/calculate_percentage.h"
#include "domain/core/database_error.h"
#include "generated/s.h"
#include "platform/store_worker.h"
#include "support/scripted_registers.h"
#include "support/test_loop.h"

namespace pos {
namespace {

TEST(CalculatePercentageTest, RoundsHalfAwayFromZeroAndAZeroTotalIsZero) {
    struct Case {
        int64_t part;
        int64_t total;
        const char* expected;
    };
    // 1 of 8 is 12.5 and gives 13, so an exact half goes up. The last case needs 64-bit
    // arithmetic, since 4,000,000,000 alone is beyond a 32-bit int.
    const Case cases[] = {
        {1, 3, "33%"},
        {2, 3, "67%"},
        {1, 8, "13%"},
        {0, 5, "0%"},
        {3, 3, "100%"},
        {1, 200, "1%"},    // 0.5 rounds up
        {-1, 200, "-1%"},  // and away from zero below it
        {5, 0, "0%"},
        {0, 0, "0%"},  // no sales: never a division by zero
        {4'000'000'000, 8'000'000'000, "50%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.part) + " of " + std::to_string(c.total));
        EXPECT_EQ(calculatePercentage(c.part, c.total), c.expected);
    }
}

// The holder over registers the test writes, a real store worker and a loop of the test's.
class DailyRevenueCubitTest : public ::testing::Test {
protected:
    void SetUp() override { S::load(Locale{"en", {}, {}}); }
    void TearDown() override { S::resetForTests(); }

    // Asks for the figures and runs the loop until the read has ended.
    void read() {
        cubit.getData();
        EXPECT_EQ(cubit.state().load, Load::loading) << "at once, before the read";
        // A failed ASSERT returns from read() only, so the calling test still goes on to its own
        // checks of the state.
        ASSERT_TRUE(loop->runUntil([this] { return cubit.state().load != Load::loading; }));
    }

    using Load = DailyRevenueState::Load;
    // The registers, worker and loop are declared before the cubit because its initializer uses
    // them; moving the cubit above them would hand it members not yet built.
    std::shared_ptr<test::ScriptedRegisters> registers = std::make_shared<test::ScriptedRegisters>();
    std::shared_ptr<StoreWorker> worker = std::make_shared<StoreWorker>();
    std::shared_ptr<test::TestLoop> loop = std::make_shared<test::TestLoop>();
    DailyRevenueCubit cubit{std::make_shared<ClosedStoreProcessService>(registers), BackgroundCalls(worker, loop)};
};

TEST_F(DailyRevenueCubitTest, TotalsTheDayAndKeepsTheLastFiguresWhenTheReadFails) {
    struct Case {
        const char* name;
        std::vector<PosInfoDto> rows;
        int64_t total;
        std::vector<std::string> shares;
    };
    // The shares are rounded one by one: 12.5, 25 and 62.5 become 13, 25 and 63, which add up to
    // 101. They are not adjusted to make 100.
    const Case cases[] = {
        {"a day with sales",
         {test::registerWith("POS-1", 1000), test::registerWith("POS-2", 2000), test::registerWith("POS-3", 5000)},
         8000,
         {"13%", "25%", "63%"}},
        {"registers without sales", {test::registerWith("POS-1", 0), test::registerWith("POS-2", 0)}, 0, {"0%", "0%"}},
        {"one register only", {test::registerWith("POS-1", 4321)}, 4321, {"100%"}},
        {"no register", {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        registers->rows = c.rows;
        // The case before ended with a failing read, so the switch has to be turned off again.
        registers->fail = false;
        read();
        EXPECT_EQ(cubit.state().load, Load::loaded);
        EXPECT_FALSE(cubit.state().outcome.failed());
        EXPECT_EQ(cubit.state().totalDailyRevenue, c.total);
        ASSERT_EQ(cubit.state().data.size(), c.rows.size());
        std::vector<std::string> shares;
        for (const auto& row : cubit.state().data) {
            shares.push_back(calculatePercentage(row.dailyRevenueRM, cubit.state().totalDailyRevenue));
        }
        EXPECT_EQ(shares, c.shares);

        // A copy, not a reference: the failing read below changes the cubit's state, and the old
        // figures are needed for the comparison.
        const DailyRevenueState before = cubit.state();
        registers->fail = true;
        read();
        EXPECT_EQ(cubit.state().load, Load::failed);
        EXPECT_EQ(cubit.state().outcome.failure, "Error occurred");
        EXPECT_EQ(cubit.state().totalDailyRevenue, before.totalDailyRevenue) << "the chart keeps what it showed";
        EXPECT_EQ(cubit.state().data.size(), before.data.size());
    }
}

// The read waits for the database on the store worker: the caller's thread
// (the UI's) is free the whole time, and a database failure reads as one.
TEST_F(DailyRevenueCubitTest, TheReadRunsOnTheStoreWorkerAndADatabaseFailureReadsAsOne) {
    registers->rows = {test::registerWith("POS-1", 1500)};
    // The held read makes the order certain: the checks up to release() run while the first read
    // is still waiting, whatever the speed of the threads.
    registers->hold();
    cubit.getData();
    ASSERT_TRUE(registers->waitForReads(1));
    EXPECT_EQ(cubit.state().load, Load::loading) << "the caller came back while the read still waits";
    EXPECT_NE(registers->readOn(), std::this_thread::get_id());
    cubit.getData();  // asked again while the first read hangs: it waits its turn
    // The worker takes one job at a time, so the second request has not reached the registers yet.
    // It is queued, not dropped, and the count becomes 2 after the release.
    EXPECT_EQ(registers->reads(), 1u);
    registers->release();
    ASSERT_TRUE(loop->settle(*worker));
    EXPECT_EQ(registers->reads(), 2u);
    EXPECT_EQ(cubit.state().load, Load::loaded);
    EXPECT_EQ(cubit.state().totalDailyRevenue, 1500);

    // This failure carries a DatabaseError and so gets the database message, where the plain
    // failure of the test above reads "Error occurred". The total of 1,500 outlives this one too.
    registers->failure = std::make_exception_ptr(DatabaseError("canceling statement due to statement timeout"));
    read();
    EXPECT_EQ(cubit.state().load, Load::failed);
    EXPECT_EQ(cubit.state().outcome.failure, S::current().err_com_007());
    EXPECT_EQ(cubit.state().totalDailyRevenue, 1500);
}

}  // namespace
}  // namespace pos
