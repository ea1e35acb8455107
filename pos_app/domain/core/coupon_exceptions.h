#pragma once

#include <exception>
#include <string>

#include "domain/dtos/coupon_dto.h"
#include "domain/entities/cart_item_entity.h"

namespace pos {

// Every refusal of a coupon. The checkout page picks the cashier's message by
// the kind; `what()` is for the debug log only.
class CouponException : public std::exception {
public:
    const char* what() const noexcept override { return "coupon refused"; }
};

// No coupon with the scanned code in the register's coupons table.
class NotFoundCouponInDatabaseException : public CouponException {
public:
    const char* what() const noexcept override { return "no coupon with this code"; }
};

class NotApplyForCurrentStoreException : public CouponException {
public:
    const char* what() const noexcept override { return "the coupon is not for the current store"; }
};

class TimeIsSoonerCouponException : public CouponException {
public:
    const char* what() const noexcept override { return "the coupon's usage period has not begun"; }
};

class ExpiredCouponException : public CouponException {
public:
    const char* what() const noexcept override { return "the coupon's usage period is over"; }
};

class NotDayOfWeekToUseCouponException : public CouponException {
public:
    const char* what() const noexcept override { return "the coupon may not be used on this weekday"; }
};

// The coupon is switched off; carries it.
class CouponIsDeActiveException : public CouponException {
public:
    explicit CouponIsDeActiveException(CouponDto deactivated) : coupon(std::move(deactivated)) {}
    const char* what() const noexcept override { return "the coupon is deactivated"; }
    CouponDto coupon;
};

// A stored sale already used the coupon. The text is always empty.
class CouponIsUsedException : public CouponException {
public:
    explicit CouponIsUsedException(std::string text = {}) : message(std::move(text)) {}
    const char* what() const noexcept override { return "the coupon was used in a stored sale"; }
    std::string message;
};

class CouponIsAlreadyInTheCart : public CouponException {
public:
    const char* what() const noexcept override { return "the coupon is already in the cart"; }
};

// A single-use coupon while the cart holds a coupon row, or when no row of
// the cart is among its products.
class EnableToUseMultipleApplyCouponForThisOrder : public CouponException {
public:
    const char* what() const noexcept override { return "a single-use coupon cannot join this cart"; }
};

// A multiple-use coupon while a plain row holds a single-use one.
class NotMultipleTargetCouponException : public CouponException {
public:
    const char* what() const noexcept override { return "a row holds a single-use coupon"; }
};

// The coupon matches a negotiated-price row, which takes no coupon: a warning
// while another row takes the coupon, raised only when none does.
class ApplyForStrategyItemException : public CouponException {
public:
    explicit ApplyForStrategyItemException(CartItem negotiated) : row(std::move(negotiated)) {}
    const char* what() const noexcept override { return "the coupon matches a negotiated-price row"; }
    CartItem row;
};

// A multiple-use coupon that matches no row of the cart.
class NotApplyForOrderException : public CouponException {
public:
    const char* what() const noexcept override { return "the coupon applies to no row of the cart"; }
};

}  // namespace pos
