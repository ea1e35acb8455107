/*
 * Derives the amount due and the pay button's state from the fields on demand, with nothing
 * cached, so both follow the cart and the payment's progress in whatever state is current.
 */
#include "application/sale/cash_method_state.h"

#include "application/sale/cart_items_utilities.h"
#include "application/sale/check_out_state.h"
#include "domain/pricing/cart_item_price.h"

namespace pos {

int64_t CashMethodState::finalBill() const {
    // With a total of 1000, taxes of 24 and 70 and coupons of 100, 994 is due.
    return CartItemPrice::getTotalBill(cartItems) + CartItemPrice::getTax8Value(cartItems) +
           CartItemPrice::getTax10Value(cartItems) - couponValue;
}

bool CashMethodState::enableProcessOrder() const {
    if (isLoading || finished) return false;
    // Tested before the amount, because such a press resumes or looks up a sale and needs no cash
    // received.
    if (stored() || outcomeUnknown()) return true;
    return receivedCash && *receivedCash >= finalBill();
}

bool CashMethodState::operator==(const CashMethodState& other) const {
    return isLoading == other.isLoading && receivedCash == other.receivedCash && order == other.order &&
           paymentMethod == other.paymentMethod && couponValue == other.couponValue && outcome == other.outcome &&
           finished == other.finished && couponsMissing == other.couponsMissing && unsettled == other.unsettled &&
           sameRows(cartItems, other.cartItems) && finalBillText == other.finalBillText &&
           receivedCashText == other.receivedCashText && returnedCashText == other.returnedCashText &&
           receivedCashError == other.receivedCashError;
}

}  // namespace pos
