/*
 * Gives the fuzz targets a view of their raw input as text and a check that prints the failed
 * condition with its place, then aborts.
 */
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

// A broken invariant is a crash to libFuzzer: it keeps the input that did it.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// The view borrows the fuzzer's buffer without copying, so it must not outlive the run; it may
// hold NUL bytes or invalid UTF-8.
inline std::string_view fuzzText(const unsigned char* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}
