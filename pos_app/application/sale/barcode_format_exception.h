#pragma once

#include <exception>

namespace pos {

// A scanned code of a length that no kind of code has; the checkout shows it
// with the text of err_pos_004.
class BarcodeFormatException : public std::exception {
public:
    const char* what() const noexcept override { return "no kind of code has this length"; }
};

}  // namespace pos
