#pragma once

#include <chrono>

#include "design_system_widgets/input_guard.h"

namespace pos::test {

// Turns the input guard on for one test, on a clock that stands still until
// advanced: a press right after a screen shows is the second tap of a double
// tap; after `settle()` it is a deliberate one.
class GuardedInput {
public:
    GuardedInput() {
        InputGuard::setNow([this] { return now_; });
        InputGuard::setSettle(InputGuard::kSettle);
    }
    ~GuardedInput() {
        InputGuard::setSettle(std::chrono::milliseconds{0});
        InputGuard::setNow({});
    }
    GuardedInput(const GuardedInput&) = delete;
    GuardedInput& operator=(const GuardedInput&) = delete;

    void advance(std::chrono::milliseconds by) { now_ += by; }
    // Long enough for whatever was shown last to take input.
    void settle() { advance(InputGuard::kSettle); }

private:
    std::chrono::steady_clock::time_point now_{std::chrono::hours(1)};
};

}  // namespace pos::test
