/*
 * Divides in long double before multiplying by 100, so a large part cannot overflow int64_t; 2 of
 * 3 gives 66.67 and prints "67%".
 */
#include "application/store_operation/calculate_percentage.h"

#include <cmath>

namespace pos {

std::string calculatePercentage(int64_t part, int64_t total) {
    if (total == 0) return "0%";
    const long double percent = static_cast<long double>(part) / static_cast<long double>(total) * 100.0L;
    return std::to_string(std::llround(percent)) + "%";
}

}  // namespace pos
