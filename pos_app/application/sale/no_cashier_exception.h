#pragma once

#include <exception>

namespace pos {

// The sale has no cashier: the start-up could not read one. Holding and
// paying wait until a staff card is scanned, so no sale is stored without one.
class NoCashierException : public std::exception {
public:
    const char* what() const noexcept override { return "the sale has no cashier"; }
};

}  // namespace pos
