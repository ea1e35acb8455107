#include "application/store_operation/daily_revenue_cubit.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "application/store_operation/calculate_percentage.h"
#include "support/scripted_registers.h"

namespace pos {
namespace {

TEST(CalculatePercentageTest, RoundsHalfAwayFromZeroAndAZeroTotalIsZero) {
    struct Case {
        int64_t part;
        int64_t total;
        const char* expected;
    };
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

TEST(DailyRevenueCubitTest, TotalsTheDayAndKeepsTheLastFiguresWhenTheReadFails) {
    struct Case {
        const char* name;
        std::vector<PosInfoDto> rows;
        int64_t total;
        std::vector<std::string> shares;
    };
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
        auto registers = std::make_shared<test::ScriptedRegisters>();
        registers->rows = c.rows;
        DailyRevenueCubit cubit(std::make_shared<ClosedStoreProcessService>(registers));
        int published = 0;
        auto listening = cubit.listen([&](const DailyRevenueState&) { ++published; });
        cubit.getData();
        EXPECT_EQ(cubit.state().totalDailyRevenue, c.total);
        ASSERT_EQ(cubit.state().data.size(), c.rows.size());
        std::vector<std::string> shares;
        for (const auto& row : cubit.state().data) {
            shares.push_back(calculatePercentage(row.dailyRevenueRM, cubit.state().totalDailyRevenue));
        }
        EXPECT_EQ(shares, c.shares);
        EXPECT_EQ(published, c.rows.empty() ? 0 : 1) << "an equal state is not published again";

        cubit.getData();
        EXPECT_EQ(published, c.rows.empty() ? 0 : 1);
        const DailyRevenueState before = cubit.state();
        registers->fail = true;
        EXPECT_THROW(cubit.getData(), std::runtime_error);
        EXPECT_EQ(cubit.state(), before);
    }
}

}  // namespace
}  // namespace pos
