#include "domain/pricing/money_rounding.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace pos {

namespace {

// True when the exact value lies halfway between two hundredths. A double's
// fraction can end in a 5 at the third decimal only as an odd number of
// eighths (.125, .375, .625, .875); every other third-decimal 5 is not exact.
bool isHundredthTie(double magnitude) {
    double whole = 0;
    const double fraction = std::modf(magnitude, &whole);
    const double eighths = fraction * 8;  // exact: a power of two
    return eighths == std::floor(eighths) && std::fmod(eighths, 2.0) == 1.0;
}

}  // namespace

double MoneyRounding::twoDecimals(double value) {
    if (!std::isfinite(value)) return value;
    const double magnitude = std::fabs(value);
    // Below 2^40 yen the hundredths are worked out in arithmetic, exactly;
    // beyond, through the text (no price or sum of a register comes near).
    if (magnitude < 0x1p40) {
        // The exact product magnitude * 100 is scaled + error, both doubles,
        // and the error is below 2^-6.
        const double scaled = magnitude * 100;
        const double error = std::fma(magnitude, 100, -scaled);
        const double hundredths = std::floor(scaled);
        const double fraction = scaled - hundredths;  // exact
        // Whether the exact product lies nearer the next whole hundredth; the
        // error decides only near the middle (a product just below a whole
        // hundredth has a fraction near 1 and goes up to it).
        bool up = fraction > 0.75;
        if (fraction >= 0.25 && fraction <= 0.75) {
            up = error >= 0.5 - fraction;  // an exact difference; a tie goes away from zero
        }
        // The text read back is the double nearest to hundredths / 100, which
        // is what the correctly rounded division gives.
        const double rounded = (hundredths + (up ? 1 : 0)) / 100;
        return std::signbit(value) ? -rounded : rounded;
    }
    if (isHundredthTie(magnitude)) {
        // magnitude * 100 is exact here (n + k/8 times 100 needs few bits).
        const double up = (std::floor(magnitude * 100) + 1) / 100;
        return std::signbit(value) ? -up : up;
    }
    // Away from ties, the shortest correctly rounded fixed text decides.
    char text[400];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    if (written.ec != std::errc()) return value;
    double back = 0;
    std::from_chars(text, written.ptr, back);
    return back;
}

int64_t MoneyRounding::halfUp(double value) {
    const double below = std::floor(value);
    return static_cast<int64_t>(below) + (value - below >= 0.5 ? 1 : 0);
}

}  // namespace pos
