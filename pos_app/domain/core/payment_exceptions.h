#pragma once

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "domain/dtos/order_dto.h"
#include "domain/dtos/response_coupon_dto.h"

namespace pos {

// A paid sale was not stored: the store it names does not exist, or a step
// before the sale's writes failed. Nothing of the sale was stored.
class PaymentFailureException : public std::exception {
public:
    const char* what() const noexcept override { return "the sale was not stored"; }
};

// The store server was not told of the sale; nothing was stored.
class SendRemoteOrderRequestFailure : public PaymentFailureException {
public:
    const char* what() const noexcept override { return "the sale could not be sent to the store server"; }
};

// The connection was lost while the sale was committed and could not be
// opened again to look the sale up: it may be stored or not. Paying again
// could store it twice; `order` (its code, register and time) is what a later
// look-up settles it by.
class PaymentOutcomeUnknownException : public std::exception {
public:
    explicit PaymentOutcomeUnknownException(OrderDto unsettled) : order(std::move(unsettled)) {}
    const char* what() const noexcept override { return "whether the sale was stored is unknown"; }
    std::string orderCode() const { return order.codeRM.value_or(""); }

    OrderDto order;
};

// A sale kept unsettled from before a restart was looked up and found not
// stored: nothing of it is on the page to pay, so the cashier rings it again.
class KeptSaleNotStoredException : public std::exception {
public:
    explicit KeptSaleNotStoredException(OrderDto kept) : order(std::move(kept)) {}
    const char* what() const noexcept override { return "the sale kept from before the restart was not stored"; }

    OrderDto order;
};

// The sale's coupon links or the coupons' used state were not written; the
// sale's transaction rolled back with them.
class UpdateStatusAndAddOrderCouponLinksException : public std::exception {
public:
    const char* what() const noexcept override { return "the sale's coupons could not be recorded"; }
};

// The store server issued coupons for a stored sale, but the register could
// not store them. Carries the server's answer, so that a retry stores these
// coupons without asking the server for new ones.
class IssuedCouponsNotStoredException : public std::exception {
public:
    explicit IssuedCouponsNotStoredException(std::vector<ResponseCouponDto> answer) : issued(std::move(answer)) {}
    const char* what() const noexcept override { return "the issued coupons were not stored"; }
    std::vector<ResponseCouponDto> issued;
};

}  // namespace pos
