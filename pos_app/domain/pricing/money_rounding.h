#pragma once

#include <cstdint>

namespace pos {

// The two roundings of the pricing rules.
struct MoneyRounding {
    // The value written with two decimals, correctly rounded from the exact
    // binary value it holds with a tie away from zero, and read back:
    // 0.125 gives 0.13, while 2.675 (held as 2.67499...) gives 2.67.
    static double twoDecimals(double value);

    // Whole yen: the integer below the value, one more when the fraction is
    // 0.5 or more (2.5 gives 3, 79.92 gives 80, -2.5 gives -2).
    static int64_t halfUp(double value);
};

}  // namespace pos
