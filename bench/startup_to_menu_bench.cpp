// From process start to the first painted frame of the main menu, beside the
// same for a bare Qt window of the register's size: start-up must not grow
// with the catalogue. Each iteration starts the bare window and then the
// register afresh, times each to the line its first frame writes to stderr,
// and ends it. The register's
// steps are read from its debug log's timestamps: each counter is the median
// time from process start to a step's line, in milliseconds.
//
// Needs a display, a set-up register and its stand-ins: run it through
// scripts/bench-startup, which provides them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using WallClock = std::chrono::system_clock;
constexpr auto kLimit = std::chrono::seconds(60);

// The register's start-up steps, by the debug log line that ends each.
struct Step {
    const char* counter;
    const char* line;
};
constexpr Step kSteps[] = {
    {"preferences_ms", "start-up: preferences store open"},
    {"vault_ms", "start-up: configuration read"},
    {"database_ms", "start-up: database open"},
    {"tables_ms", "start-up: tables ready"},
    {"services_ms", "start-up complete: every service is registered"},
    {"window_ms", "start-up: window shown"},
    {"navigation_ms", "register window ready"},
};

// The wall time of a debug log line ("2024-03-01 09:00:00.123 info ..."), in
// the local time zone as the log writes it.
std::optional<WallClock::time_point> lineTime(const std::string& line) {
    std::tm tm{};
    int millis = 0;
    if (std::sscanf(line.c_str(), "%d-%d-%d %d:%d:%d.%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
                    &tm.tm_sec, &millis) != 7) {
        return std::nullopt;
    }
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    tm.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&tm);
    if (seconds == -1) return std::nullopt;
    return WallClock::from_time_t(seconds) + std::chrono::milliseconds(millis);
}

// Milliseconds from `start` to each step's first line in `output`.
std::map<std::string, double> stepTimes(const std::string& output, WallClock::time_point start) {
    std::map<std::string, double> times;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        for (const Step& step : kSteps) {
            if (times.count(step.counter) || line.find(step.line) == std::string::npos) continue;
            if (const auto at = lineTime(line)) {
                times[step.counter] = std::chrono::duration<double, std::milli>(*at - start).count();
            }
        }
    }
    return times;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Run {
    double seconds = -1;  // negative: the mark never came
    std::string output;
    WallClock::time_point start;
    int status = 0;  // waitpid's
};

// Why a program never drew: how it ended and the last line it wrote (Qt
// aborts with a line when it cannot reach the display).
std::string failure(const Run& run) {
    std::string text = "the program never drew its first frame";
    if (WIFSIGNALED(run.status) && WTERMSIG(run.status) != SIGTERM) {
        text += std::string(": ended by ") + strsignal(WTERMSIG(run.status));
    } else if (WIFEXITED(run.status)) {
        text += ": exited with " + std::to_string(WEXITSTATUS(run.status));
    }
    auto end = run.output.find_last_not_of('\n');
    if (end != std::string::npos) {
        const auto from = run.output.rfind('\n', end);
        const size_t begin = from == std::string::npos ? 0 : from + 1;
        text += "; its last line: " + run.output.substr(begin, end + 1 - begin);
    }
    return text;
}

// Spawns `program` and reads its output up to its first line holding `mark`.
Run timeToMark(const std::string& program, const std::string& mark) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return Run{};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    Run run;
    run.start = WallClock::now();
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned == 0) {
        std::string& seen = run.output;
        char buffer[4096];
        while (Clock::now() - start < kLimit) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            seen.append(buffer, static_cast<size_t>(n));
            if (seen.find(mark) != std::string::npos) {
                run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
                break;
            }
        }
        kill(pid, SIGTERM);
        waitpid(pid, &run.status, 0);
    }
    close(fds[0]);
    return run;
}

// The bare window (A) and the register (B) started in turns, A B A B, so
// both meet the same moments of a busy machine. The iteration's time is the
// register's; bare_ms and register_ms are the medians of each and ratio
// their quotient.
void BM_RegisterStartToMainMenu(benchmark::State& state) {
    const char* bare = std::getenv("POS_BENCH_BARE_WINDOW");
    const char* program = std::getenv("POS_BENCH_REGISTER");
    if (!bare || !program || !std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display and its programs: run scripts/bench-startup");
        return;
    }
    std::map<std::string, std::vector<double>> steps;
    std::vector<double> bareTimes, registerTimes;
    std::string why;
    for (auto _ : state) {
        const Run window = timeToMark(bare, "first frame");
        const Run run = window.seconds < 0 ? window : timeToMark(program, "main menu: first frame");
        if (run.seconds < 0) {
            // The loop is left by break: returning from inside it is not allowed.
            why = failure(run);
            state.SkipWithError(why.c_str());
            break;
        }
        state.SetIterationTime(run.seconds);
        bareTimes.push_back(window.seconds * 1e3);
        registerTimes.push_back(run.seconds * 1e3);
        for (const auto& [counter, ms] : stepTimes(run.output, run.start)) steps[counter].push_back(ms);
    }
    if (state.error_occurred()) return;
    for (const auto& [counter, values] : steps) state.counters[counter] = median(values);
    state.counters["bare_ms"] = median(bareTimes);
    state.counters["register_ms"] = median(registerTimes);
    state.counters["ratio"] = median(registerTimes) / median(bareTimes);
}
BENCHMARK(BM_RegisterStartToMainMenu)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
