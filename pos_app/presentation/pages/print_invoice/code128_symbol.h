#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace pos {

class BarcodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A Code 128 symbol as vectors: its bars as spans of a width of 1, so that
// it can be drawn as wide as there is room. The code sets are chosen for the
// shortest symbol.
struct Code128Symbol {
    struct Bar {
        double x = 0;  // fraction of the symbol's width, 0..1
        double width = 0;
    };

    std::vector<Bar> bars;

    // Throws BarcodeError for a text Code 128 cannot carry.
    static Code128Symbol encode(const std::string& text);
};

}  // namespace pos
