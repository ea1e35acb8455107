#pragma once

#include <memory>

#include "domain/dtos/order_dto.h"

namespace pos {

// The payment of the checkout's cart, as the checkout holder keeps it in its
// state. With the state's unsettled sale (a payment of unknown outcome, which
// outlives the payment's dialogs) it is all there is of the payment: none,
// open for this cart, open on a sale found stored, or of unknown outcome
// with its order. A value; the order is compared by identity.
struct CheckOutPayment {
    // A payment holds the cart: every operation that would change the sale
    // waits for its end.
    bool open = false;
    // The sale of this cart found stored as the payment opened: the payment
    // completes it (coupons, receipt) and pays nothing.
    std::shared_ptr<const OrderDto> stored;
    // The last payment asked for that has had its answer (its number from
    // startPayment): opened, or refused with the failure shown. Whoever
    // asked acts once it reaches their number.
    unsigned answered = 0;

    bool operator==(const CheckOutPayment& other) const = default;
};

}  // namespace pos
