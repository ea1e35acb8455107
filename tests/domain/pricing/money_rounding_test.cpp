#include "domain/pricing/money_rounding.h"

#include <cmath>

#include <gtest/gtest.h>

namespace pos {
namespace {

TEST(MoneyRounding, TwoDecimalsRoundsTheExactBinaryValueWithTiesAwayFromZero) {
    struct Case {
        double value;
        double expected;
    };
    const Case cases[] = {
        {900.0000000000001, 900.0},
        {301.5, 301.5},
        {0.125, 0.13},      // exact tie: away from zero (half-even would give 0.12)
        {899.625, 899.63},  // exact tie
        {-0.125, -0.13},
        {2.675, 2.67},  // held as 2.67499999..., not a tie
        {1.005, 1.0},   // held as 1.00499999...
        {0.615, 0.61},  // held as 0.61499999...
        {2.345, 2.35},  // held as 2.34500000000000019...
        {79.92, 79.92},
        {1e6 + 0.375, 1000000.38},
        {12.344999, 12.34},
        {0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(MoneyRounding::twoDecimals(c.value), c.expected);
    }
}

TEST(MoneyRounding, HalfUpRoundsASumToWholeYen) {
    struct Case {
        double value;
        int64_t expected;
    };
    const Case cases[] = {
        {2.5, 3},
        {79.92, 80},
        {160.96, 161},
        {2.4999999, 2},
        {0.49999999999999994, 0},
        {0, 0},
        {-2.5, -2},
        {-2.6, -3},
        {1e12 + 0.5, 1000000000001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(MoneyRounding::halfUp(c.value), c.expected);
    }
}

}  // namespace
}  // namespace pos
