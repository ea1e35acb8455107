#pragma once

#include <exception>

namespace pos {

// The store server could not issue coupons for a paid order: it refused the
// request, or the request never reached it. Nothing was issued.
class RemoteCouponException : public std::exception {
public:
    const char* what() const noexcept override { return "the store server did not issue coupons"; }
};

// The request reached the store server but its answer was lost: no answer
// in time, the connection dropped, a reply that cannot be read. The server
// may well have issued the coupons, so asking again could issue them twice.
class CouponIssueOutcomeUnknownException : public RemoteCouponException {
public:
    const char* what() const noexcept override {
        return "the store server's answer to a coupon issue was lost; coupons may have been issued";
    }
};

}  // namespace pos
