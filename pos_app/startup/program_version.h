#pragma once

#include <string_view>

namespace pos {

// The version of this register program, and how two versions compare.
struct ProgramVersion {
    static constexpr const char* kCurrent = "1.0.0";

    // Negative, zero or positive as `a` is older than, the same as or newer
    // than `b`. Versions are runs of digits and of other characters, split
    // also at ".", "-", "_", "+" and blanks: numbers compare as numbers of any
    // length, other runs as text, and a number ranks above text, so "1.0" is
    // newer than "1.0beta" and "1.10" newer than "1.9". Trailing zeros do not
    // count ("1.0" is "1.0.0").
    static int compare(std::string_view a, std::string_view b);
};

}  // namespace pos
