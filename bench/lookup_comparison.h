#pragma once

// A lookup through the program timed beside the bare statement that reads the
// same row, over the same codes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <fstream>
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

// The median of the values; they are reordered.
inline double median(std::vector<double>& values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The machine's load over the last minute, reported beside each figure: at
// a high load a ratio says how the sides compare under it, not what a store
// gets.
inline double loadAverage() {
    std::ifstream file("/proc/loadavg");
    double load = -1;
    file >> load;
    return load;
}

// The calling thread's processor time in microseconds: what a side costs
// the client, whatever the server and the machine do meanwhile.
inline double threadCpuMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Times `lookup` and `bare` in turns over the benchmark's iterations, taking
// turns at going first, so both sides meet the same moments of a busy
// machine. Reports the median time of one in microseconds as "<name>_us" and
// "bare_us", and their "ratio": a lookup that lost its core moves neither.
// "<name>_cpu_us" and "bare_cpu_us" are the client's processor time for one,
// on average: their difference is the program's own work. "load" is the
// machine's at the end.
template <typename Lookup, typename Bare>
void compareWithBare(benchmark::State& state, const std::vector<std::string>& codes, const std::string& name,
                     Lookup&& lookup, Bare&& bare) {
    using Clock = std::chrono::steady_clock;
    struct Side {
        std::vector<double> times;
        double cpu = 0;
    };
    const auto timed = [](Side& side, auto&& once) {
        const double cpuStart = threadCpuMicros();
        const auto start = Clock::now();
        once();
        side.times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        side.cpu += threadCpuMicros() - cpuStart;
    };
    Side looked, bared;
    size_t i = 0;
    for (auto _ : state) {
        const auto& code = codes[i % codes.size()];
        const auto lookupOnce = [&] { benchmark::DoNotOptimize(lookup(code)); };
        const auto bareOnce = [&] { bare(code); };
        if (i++ % 2 == 0) {
            timed(looked, lookupOnce);
            timed(bared, bareOnce);
        } else {
            timed(bared, bareOnce);
            timed(looked, lookupOnce);
        }
    }
    const double count = static_cast<double>(std::max<size_t>(i, 1));
    state.counters[name + "_cpu_us"] = looked.cpu / count;
    state.counters["bare_cpu_us"] = bared.cpu / count;
    const double lookupMedian = median(looked.times), bareMedian = median(bared.times);
    state.counters[name + "_us"] = lookupMedian;
    state.counters["bare_us"] = bareMedian;
    state.counters["ratio"] = lookupMedian / bareMedian;
    state.counters["load"] = loadAverage();
}

}  // namespace pos::bench
