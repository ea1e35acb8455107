#pragma once

#include <cstdint>
#include <string>

namespace pos {

// `part` of `total` as a whole percentage, rounded half away from zero, with
// "%": 1 of 3 gives "33%", 1 of 8 "13%". A zero total gives "0%", so a day
// without sales never shows a figure made of a division by zero.
std::string calculatePercentage(int64_t part, int64_t total);

}  // namespace pos
