#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "platform/clock.h"

namespace pos {

// Random values for the demonstration screens. Seeded, so a test that passes
// a seed sees the same values on every run; the default seed differs per run.
// Bounded values come from our own unbiased mapping of the engine's output,
// not from the standard distributions, whose results differ between
// libraries.
class FakeDataGenerator {
public:
    FakeDataGenerator();
    explicit FakeDataGenerator(uint64_t seed);

    // A whole number from `min` to `max`, both included.
    int64_t integer(int64_t min, int64_t max);
    // `count` random decimal digits read as one number, so leading zeros make
    // it smaller (six digits give 0 to 999999).
    int64_t digits(int count);
    // True or false with even odds.
    bool boolean();
    // A moment from `from` up to, not including, `to`, to the microsecond.
    TimePoint timeBetween(TimePoint from, TimePoint to);

    // Sample texts from the generator's own lists.
    std::string currencyName();
    std::string currencyCode();

private:
    // Uniform in [0, bound); bound must be above 0.
    uint64_t below(uint64_t bound);

    std::mt19937_64 engine_;
};

}  // namespace pos
