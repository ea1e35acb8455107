#pragma once

#include <ostream>

#include "application/outcome.h"
#include "domain/entities/cart_item_entity.h"

namespace pos {

// How far the press of the check-out button has come.
enum class ProcessCheckOutKind {
    idle,                 // nothing runs; the state after every change of the cart
    loading,              // the coupons are being checked
    couponsAreValid,      // online and no coupon used: the payment-method selection opens
    storedSale,           // the cart's unsettled payment was found stored: its cash dialog completes it
    payByCash,            // cash was chosen: the cash dialog opens
    selectPaymentMethod,  // the cash dialog asked for another method: the selection opens again
    invalidCoupons,       // the store server did not confirm some coupons (`invalidCoupons`)
    networkFailure,       // offline: coupons cannot be checked
    failure,              // any other failure of the check
};

// The payment panel: the checkout's cart as it was last shown (a copy to
// render, never handed back) and the state of the coupon check.
struct ProcessCheckOutState {
    ProcessCheckOutKind kind = ProcessCheckOutKind::idle;
    Cart cartItems;
    // How the last check ended: a failure of the three failure kinds holds
    // couponCheckFailureMessage's text.
    Outcome outcome;
    // The coupon rows the store server did not confirm.
    Cart invalidCoupons;
    // The checkout holds a sale of unknown outcome: the press looks it up,
    // even with no rows (a sale kept from before a restart).
    bool unsettledSale = false;

    bool operator==(const ProcessCheckOutState& other) const;
};

std::ostream& operator<<(std::ostream& out, ProcessCheckOutKind kind);

// A press or the payment it started runs: from the press until the payment
// ends or the check fails.
bool paymentRuns(ProcessCheckOutKind kind);

}  // namespace pos
