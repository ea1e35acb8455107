/*
 * Compares two states of the payment panel, names a kind in text and sorts the kinds into running
 * and at rest. ProcessCheckOutCubit bases busy() and enabled() on that sorting, so it decides when
 * the button can be pressed and whether a change of the cart sets the kind back to idle.
 */
#include "application/sale/process_check_out_state.h"

#include "application/sale/check_out_state.h"

namespace pos {

bool ProcessCheckOutState::operator==(const ProcessCheckOutState& other) const {
    return kind == other.kind && outcome == other.outcome && sameRows(cartItems, other.cartItems) &&
           sameRows(invalidCoupons, other.invalidCoupons) && unsettledSale == other.unsettledSale;
}

std::ostream& operator<<(std::ostream& out, ProcessCheckOutKind kind) {
    switch (kind) {
        case ProcessCheckOutKind::idle:
            return out << "idle";
        case ProcessCheckOutKind::loading:
            return out << "loading";
        case ProcessCheckOutKind::couponsAreValid:
            return out << "couponsAreValid";
        case ProcessCheckOutKind::storedSale:
            return out << "storedSale";
        case ProcessCheckOutKind::payByCash:
            return out << "payByCash";
        case ProcessCheckOutKind::selectPaymentMethod:
            return out << "selectPaymentMethod";
        case ProcessCheckOutKind::invalidCoupons:
            return out << "invalidCoupons";
        case ProcessCheckOutKind::networkFailure:
            return out << "networkFailure";
        case ProcessCheckOutKind::failure:
            return out << "failure";
    }
    return out << "unknown";
}

// The three failure kinds count as at rest, so a new press can follow a failed check directly. A
// new kind needs a place in this switch: without one it reaches the final return and counts as not
// running, even while its payment is open.
bool paymentRuns(ProcessCheckOutKind kind) {
    switch (kind) {
        case ProcessCheckOutKind::loading:
        case ProcessCheckOutKind::couponsAreValid:
        case ProcessCheckOutKind::storedSale:
        case ProcessCheckOutKind::payByCash:
        case ProcessCheckOutKind::selectPaymentMethod:
            return true;
        case ProcessCheckOutKind::idle:
        case ProcessCheckOutKind::invalidCoupons:
        case ProcessCheckOutKind::networkFailure:
        case ProcessCheckOutKind::failure:
            return false;
    }
    return false;
}

}  // namespace pos
