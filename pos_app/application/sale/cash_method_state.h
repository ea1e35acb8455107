#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "application/outcome.h"
#include "domain/dtos/order_dto.h"
#include "domain/dtos/payment_method_dto.h"
#include "domain/entities/cart_item_entity.h"

namespace pos {

// The cash dialog: the amount to pay, the amount received and the change,
// and how far the payment has come. A value; records compared by identity.
struct CashMethodState {
    // A payment runs; the dialog shows the loading overlay.
    bool isLoading = false;
    // The amount received, present only while it covers the final bill.
    std::optional<int64_t> receivedCash;
    // The stored sale; kept from the moment it is stored.
    std::shared_ptr<const OrderDto> order;
    // The cash payment method, once read.
    std::shared_ptr<const PaymentMethodDto> paymentMethod;
    // The total discount of the cart's coupon rows.
    int64_t couponValue = 0;
    // How the last payment ended: a failure holds paymentFailureMessage's text.
    Outcome outcome;
    // Stored and printed: the dialog closes with useCashOk.
    bool finished = false;
    // The coupons the stored sale earns were not issued or not stored: the
    // receipt says they are missing.
    bool couponsMissing = false;
    // The order of a payment whose COMMIT lost its answer and that could not
    // be looked up: it may be stored, so it is looked up before anything is
    // paid. Compared by identity.
    std::shared_ptr<const OrderDto> unsettled;
    Cart cartItems;

    // The texts of the dialog's three fields and the received field's message.
    std::string finalBillText;
    std::string receivedCashText;
    std::string returnedCashText;
    std::string receivedCashError;

    // Whether the sale was stored (it is then never paid again).
    bool stored() const { return order != nullptr; }
    // Whether the sale may be stored: nothing is paid until a look-up tells.
    bool outcomeUnknown() const { return unsettled != nullptr; }
    // The cart total with both taxes, less the coupons: what the sale stores as its final bill.
    int64_t finalBill() const;
    // Process pay: an amount that covers the bill, a payment to look up, or
    // a stored sale whose later steps are to run; never while a payment runs.
    bool enableProcessOrder() const;
    // The change button: only while nothing is stored and nothing runs.
    bool enableChangePaymentMethod() const { return !isLoading && !stored() && !finished; }

    bool operator==(const CashMethodState& other) const;
};

}  // namespace pos
