#pragma once

#include "domain/core/coupon_exceptions.h"
#include "domain/entities/cart_item_entity.h"

namespace pos {

// The store server's check of the cart's coupons could not be made or its
// answer could not be read. A coupon is never taken as unused then.
class NetworkCouponException : public CouponException {
public:
    const char* what() const noexcept override { return "the coupons could not be checked with the store server"; }
};

// The register is offline, so the store server cannot check the coupons.
class CannotValidateCouponBecauseNoInternetException : public NetworkCouponException {
public:
    const char* what() const noexcept override { return "offline: the coupons cannot be checked"; }
};

// The store server did not confirm every coupon of the cart as unused.
// Carries the cart's coupon rows concerned, in cart order.
class InvalidListCouponFromResponseException : public NetworkCouponException {
public:
    explicit InvalidListCouponFromResponseException(Cart rows) : coupons(std::move(rows)) {}
    const char* what() const noexcept override { return "the store server reports coupons as used"; }
    Cart coupons;
};

}  // namespace pos
