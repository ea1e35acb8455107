#include "domain/pricing/money_rounding.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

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

// The rounding as written down: the value printed with two decimals from its
// exact binary value (a tie, only possible at an odd number of eighths, away
// from zero) and read back.
double viaText(double value) {
    if (!std::isfinite(value)) return value;
    double whole = 0;
    const double eighths = std::modf(std::fabs(value), &whole) * 8;
    if (eighths == std::floor(eighths) && std::fmod(eighths, 2.0) == 1.0) {
        const double up = (std::floor(std::fabs(value) * 100) + 1) / 100;
        return std::signbit(value) ? -up : up;
    }
    char text[400];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    double back = 0;
    std::from_chars(text, written.ptr, back);
    return back;
}

TEST(MoneyRounding, TwoDecimalsIsTheTextRoundingBitForBit) {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.005,
                                  0.015,
                                  0.025,
                                  0.994999,
                                  0.995,
                                  1.005,
                                  2.675,
                                  0.125,
                                  0.375,
                                  99.995,
                                  1e9 + 0.125,
                                  1e9 + 0.005,
                                  0x1p40 - 0.125,
                                  0x1p40,
                                  0x1p40 + 0.25,
                                  1e15 + 0.125,
                                  1e300,
                                  5e-324,
                                  std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    // Every hundredth, eighth and thousandth up to a few thousand yen, a few
    // units in the last place either side: the neighbourhoods of every tie.
    for (int n = 0; n <= 100'000; ++n) {
        for (double centre : {n / 100.0, n / 8.0, n / 1000.0}) {
            double v = centre;
            for (int step = 0; step < 3; ++step) v = std::nextafter(v, 0.0);
            for (int step = 0; step < 7; ++step, v = std::nextafter(v, 1e18)) values.push_back(v);
        }
    }
    // Prices after percentage coupons and staff discounts, and reals of every size.
    std::mt19937_64 random(20240401);
    std::uniform_int_distribution<int> yen(1, 99'999), percent(1, 99);
    std::uniform_real_distribution<double> exponent(-8, 14);
    for (int i = 0; i < 200'000; ++i) {
        values.push_back(yen(random) * (100 - percent(random)) / 100.0 * (100 - percent(random)) / 100.0);
        values.push_back(std::pow(10.0, exponent(random)));
    }
    size_t differing = 0;
    for (double v : values) {
        for (double signed_ : {v, -v}) {
            const double fast = MoneyRounding::twoDecimals(signed_);
            const double reference = viaText(signed_);
            const bool same = std::isnan(reference)
                                  ? std::isnan(fast)
                                  : std::bit_cast<std::uint64_t>(fast) == std::bit_cast<std::uint64_t>(reference);
            if (!same && differing++ < 10)
                ADD_FAILURE() << std::hexfloat << signed_ << ": " << fast << " vs " << reference;
        }
    }
    EXPECT_EQ(differing, 0u);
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
