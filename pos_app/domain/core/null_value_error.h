#pragma once

#include <stdexcept>

namespace pos {

// A value that a computation needs is absent (a row read before it was
// numbered, a coupon asked for a percentage it does not have).
class NullValueError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// An operation that this kind of value does not offer.
class UnsupportedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace pos
