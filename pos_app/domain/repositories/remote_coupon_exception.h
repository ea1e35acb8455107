#pragma once

#include <exception>

namespace pos {

// The store server could not issue coupons for a paid order.
class RemoteCouponException : public std::exception {
public:
    const char* what() const noexcept override { return "the store server did not issue coupons"; }
};

}  // namespace pos
