/*
 * Holds the caller back by polling a control file against a steady-clock deadline.
 */
#include "loopback/stall_file.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

namespace pos::loopback {

void stallWhile(const std::filesystem::path& stall, int mostSeconds) {
    if (stall.empty()) return;
    int seconds = 0;
    if (std::ifstream named(stall); !(named >> seconds)) return;
    // Clamping turns a negative number into no wait and caps a large one: 90 with a limit of 30
    // waits 30 seconds.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(std::clamp(seconds, 0, mostSeconds));
    std::error_code error;
    while (std::chrono::steady_clock::now() < until && std::filesystem::exists(stall, error)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace pos::loopback
