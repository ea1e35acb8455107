#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

// In the sanitizer builds every finding ends the program with its stack,
// however the tests are started.
#if defined(__SANITIZE_ADDRESS__)
// NOLINTBEGIN(bugprone-reserved-identifier): the names the sanitizer runtimes look up
extern "C" const char* __asan_default_options() { return "detect_leaks=1:detect_stack_use_after_return=1"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
// NOLINTEND(bugprone-reserved-identifier)
#endif
#if defined(__SANITIZE_THREAD__)
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the sanitizer runtime looks up
extern "C" const char* __tsan_default_options() { return "halt_on_error=1:second_deadlock_stack=1"; }
#endif

int main(int argc, char** argv) {
    // Local wall-clock times are those of a register in Japan, whatever the machine's zone.
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
