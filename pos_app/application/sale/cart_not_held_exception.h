#pragma once

#include <exception>

namespace pos {

// A hold found no row to put aside (the cart was emptied before it ran).
class NothingToHoldException : public std::exception {
public:
    const char* what() const noexcept override { return "the cart has no rows to hold"; }
};

// A hold that stored nothing: the held-cart service answered no (its failure
// is in the debug log). The cart stays on the screen.
class CartNotHeldException : public std::exception {
public:
    const char* what() const noexcept override { return "the cart was not held"; }
};

}  // namespace pos
