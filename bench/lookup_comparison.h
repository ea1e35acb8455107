#pragma once

// A lookup through the program timed beside the bare statement that reads the
// same row, over the same codes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace pos::bench {

// Codes spread over the whole table, the same sequence for both sides.
inline std::vector<std::string> sampleCodes(int64_t rows, std::string (*code)(int64_t)) {
    std::mt19937_64 random(42);
    std::uniform_int_distribution<int64_t> pick(1, rows);
    std::vector<std::string> codes;
    for (int i = 0; i < 1024; ++i) codes.push_back(code(pick(random)));
    return codes;
}

// Times `lookup` over the benchmark's iterations, then `bare` as many times,
// and reports the mean time of one in microseconds as "<name>_us" and
// "bare_us", and their "ratio".
template <typename Lookup, typename Bare>
void compareWithBare(benchmark::State& state, const std::vector<std::string>& codes, const std::string& name,
                     Lookup&& lookup, Bare&& bare) {
    size_t i = 0;
    const auto lookupStart = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(lookup(codes[i++ % codes.size()]));
    const std::chrono::duration<double, std::micro> looked = std::chrono::steady_clock::now() - lookupStart;

    const auto iterations = state.iterations();
    const auto bareStart = std::chrono::steady_clock::now();
    for (int64_t n = 0; n < iterations; ++n) bare(codes[static_cast<size_t>(n) % codes.size()]);
    const std::chrono::duration<double, std::micro> bareTime = std::chrono::steady_clock::now() - bareStart;

    const double lookupMean = looked.count() / static_cast<double>(iterations);
    const double bareMean = bareTime.count() / static_cast<double>(iterations);
    state.counters[name + "_us"] = lookupMean;
    state.counters["bare_us"] = bareMean;
    state.counters["ratio"] = lookupMean / bareMean;
}

}  // namespace pos::bench
