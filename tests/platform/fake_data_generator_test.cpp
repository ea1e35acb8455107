/*
 * Checks a seeded random generator by the properties of what it returns: equal seeds repeat,
 * ranges are kept and reached, draws are evenly spread and empty ranges throw. The generators get
 * constant seeds, so the statistical margins below do not make the outcome vary from run to run. A
 * small helper collects many draws from one generator, whose state moves on with the calls.
 */
#include "platform/fake_data_generator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace pos {
namespace {

std::vector<int64_t> draws(FakeDataGenerator& faker, int n, const std::function<int64_t(FakeDataGenerator&)>& draw) {
    std::vector<int64_t> values;
    for (int i = 0; i < n; ++i) values.push_back(draw(faker));
    return values;
}

TEST(FakeDataGenerator, SameSeedGivesTheSameValuesAndAnotherSeedOthers) {
    const auto sample = [](uint64_t seed) {
        FakeDataGenerator faker(seed);
        std::vector<std::string> values;
        for (int i = 0; i < 20; ++i) {
            // Five kinds of draw are joined into one text, so a seed that failed to govern one of
            // them would show up as unequal samples.
            values.push_back(std::to_string(faker.integer(0, 999)) + faker.currencyName() + faker.currencyCode() +
                             std::to_string(faker.digits(6)) + (faker.boolean() ? "t" : "f"));
        }
        return values;
    };
    EXPECT_EQ(sample(7), sample(7));
    EXPECT_NE(sample(7), sample(8));
}

TEST(FakeDataGenerator, IntegersStayInTheirRangeAndReachBothEnds) {
    struct Case {
        const char* name;
        int64_t min, max;
    };
    const Case cases[] = {
        {"ids", 0, 999}, {"ranks", 0, 6}, {"around zero", -3, 3}, {"one value", 5, 5}, {"two values", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh generator with the same seed keeps a case's draws independent of the cases
        // before it.
        FakeDataGenerator faker(42);
        // The widest case has 1000 values, so 20000 draws miss a given end with a chance of about
        // two in a billion.
        const auto values = draws(faker, 20000, [&](FakeDataGenerator& f) { return f.integer(c.min, c.max); });
        const std::set<int64_t> seen(values.begin(), values.end());
        EXPECT_EQ(*seen.begin(), c.min);
        EXPECT_EQ(*seen.rbegin(), c.max);
        // Narrow ranges must also show the values in between: -3 to 3 gives 3 - (-3) + 1 = 7
        // distinct ones.
        if (c.max - c.min < 10) {
            EXPECT_EQ(static_cast<int64_t>(seen.size()), c.max - c.min + 1);
        }
    }

    FakeDataGenerator faker(1);
    for (int i = 0; i < 100; ++i) {
        // This range holds 2^64 values, a count that wraps to 0 in 64 bits.
        const int64_t any = faker.integer(INT64_MIN, INT64_MAX);
        (void)any;  // the whole range is valid and must not loop or trap
        const int64_t top = faker.integer(INT64_MAX - 1, INT64_MAX);
        EXPECT_GE(top, INT64_MAX - 1);
    }
}

TEST(FakeDataGenerator, DrawsAreEvenlySpread) {
    FakeDataGenerator faker(3);
    std::vector<int> counts(7, 0);
    for (int i = 0; i < 70000; ++i) ++counts[faker.integer(0, 6)];
    // 70000 draws over 7 values average 10000 each; the standard deviation is about 93, so 500
    // leaves more than five of them.
    for (int count : counts) EXPECT_NEAR(count, 10000, 500);

    int heads = 0;
    for (int i = 0; i < 10000; ++i) heads += faker.boolean() ? 1 : 0;
    EXPECT_NEAR(heads, 5000, 250);
}

TEST(FakeDataGenerator, SixDigitNumbersKeepTheirLeadingZeros) {
    FakeDataGenerator faker(11);
    const auto values = draws(faker, 5000, [](FakeDataGenerator& f) { return f.digits(6); });
    int short_ones = 0;
    for (int64_t v : values) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 999999);
        if (v < 100000) ++short_ones;
    }
    // A leading zero makes the number smaller: about one in ten.
    EXPECT_NEAR(short_ones, 500, 100);
}

TEST(FakeDataGenerator, TimesFallInsideTheirRange) {
    using namespace std::chrono;
    FakeDataGenerator faker(5);
    const TimePoint from = TimePoint(seconds(1640962800));  // 2022-01-01 00:00 in Tokyo
    const TimePoint to = from + hours(24 * 365 * 3);
    for (int i = 0; i < 1000; ++i) {
        const TimePoint t = faker.timeBetween(from, to);
        EXPECT_GE(t, from);
        EXPECT_LT(t, to);
    }
    // The end is excluded, so a range one microsecond wide holds just its start.
    EXPECT_EQ(faker.timeBetween(from, from + microseconds(1)), from);
}

TEST(FakeDataGenerator, EmptyRangesAreRefused) {
    FakeDataGenerator faker(5);
    const TimePoint t{};
    // Both ends of an integer range belong to it, so 5 to 5 is valid and 3 to 2 is empty; a time
    // range excludes its end, so equal ends are already empty.
    EXPECT_THROW(faker.integer(3, 2), std::invalid_argument);
    EXPECT_THROW(faker.timeBetween(t, t), std::invalid_argument);
    EXPECT_THROW(faker.digits(0), std::invalid_argument);
    // Nineteen nines exceed the largest int64_t, about 9.22e18; eighteen still fit.
    EXPECT_THROW(faker.digits(19), std::invalid_argument);
}

TEST(FakeDataGenerator, SampleTextsComeFromSeveralEntries) {
    FakeDataGenerator faker(9);
    std::set<std::string> names, codes;
    for (int i = 0; i < 200; ++i) {
        names.insert(faker.currencyName());
        const std::string code = faker.currencyCode();
        EXPECT_EQ(code.size(), 3u);
        codes.insert(code);
    }
    EXPECT_GT(names.size(), 10u);
    EXPECT_GT(codes.size(), 10u);
    EXPECT_EQ(names.count(""), 0u);
}

}  // namespace
}  // namespace pos
