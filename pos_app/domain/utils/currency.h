#pragma once

#include <cstdint>
#include <string>

namespace pos {

// Money as display text: digits grouped by thousands with ",", no currency
// sign (the caller puts "￥", "¥" or "P" beside it).
struct FormatMoneyInt {
    // 1234567 -> "1,234,567", -1234 -> "-1,234".
    static std::string formatMoney(int64_t amount);
};

struct FormatMoney {
    // Rounded half up towards plus infinity first: 2.5 -> "3", -2.5 -> "-2".
    static std::string formatMoney(double amount);
};

}  // namespace pos
