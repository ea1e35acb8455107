#pragma once

#include <chrono>

namespace pos::test {

// How long a test waits for what must come: far past what the busiest
// machine needs, so that only a broken program waits it out.
inline constexpr std::chrono::seconds kPatience{30};
inline constexpr int kPatienceMs = static_cast<int>(std::chrono::milliseconds(kPatience).count());

}  // namespace pos::test
