#pragma once

#include <exception>

namespace pos {

// A hold found no row to put aside (the cart was emptied before it ran).
class NothingToHoldException : public std::exception {
public:
    const char* what() const noexcept override { return "the cart has no rows to hold"; }
};

// The sale cannot be left, paid or held while a payment, hold or restore of
// it is of unknown outcome: pressing that write's button again settles it.
class CheckOutUnsettledException : public std::exception {
public:
    const char* what() const noexcept override { return "a write of the sale is of unknown outcome"; }
};

// A hold that stored nothing: the held-cart service answered no (its failure
// is in the debug log). The cart stays on the screen.
class CartNotHeldException : public std::exception {
public:
    const char* what() const noexcept override { return "the cart was not held"; }
};

}  // namespace pos
