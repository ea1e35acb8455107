// From process start to the first painted frame of the main menu, beside the
// same for a bare Qt window of the register's size: start-up must not grow
// with the catalogue. Each iteration starts the program afresh, times it to
// the line its first frame writes to stderr, and ends it.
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

#include <chrono>
#include <cstdlib>
#include <string>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kLimit = std::chrono::seconds(60);

// Seconds from spawning `program` to its first stderr line holding `mark`;
// negative when it never came.
double timeToMark(const std::string& program, const std::string& mark) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    double seconds = -1;
    if (spawned == 0) {
        std::string seen;
        char buffer[4096];
        while (Clock::now() - start < kLimit) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            seen.append(buffer, static_cast<size_t>(n));
            if (seen.find(mark) != std::string::npos) {
                seconds = std::chrono::duration<double>(Clock::now() - start).count();
                break;
            }
        }
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    close(fds[0]);
    return seconds;
}

void timeProgram(benchmark::State& state, const char* setting, const char* mark) {
    const char* program = std::getenv(setting);
    if (!program || !std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display and its programs: run scripts/bench-startup");
        return;
    }
    for (auto _ : state) {
        const double seconds = timeToMark(program, mark);
        if (seconds < 0) {
            state.SkipWithError("the program never drew its first frame");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_BareQtWindowFirstFrame(benchmark::State& state) { timeProgram(state, "POS_BENCH_BARE_WINDOW", "first frame"); }
BENCHMARK(BM_BareQtWindowFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_RegisterStartToMainMenu(benchmark::State& state) {
    timeProgram(state, "POS_BENCH_REGISTER", "main menu: first frame");
}
BENCHMARK(BM_RegisterStartToMainMenu)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
