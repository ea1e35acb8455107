/*
 * Derives the checkout's next state from the current one, compares two states and prints them. The
 * deriving functions take the old state by const reference and fill a default-constructed one, so
 * whatever they do not copy falls back to its default. Equality and the printed form each list the
 * fields by hand, so a field added to the struct has to be added here too, or changes to it go
 * unnoticed.
 */
#include "application/sale/check_out_state.h"

#include <algorithm>
#include <string>

#include "application/sale/check_out_failure_message.h"

namespace pos {

CheckOutState CheckOutState::clear(const CheckOutState& state) {
    CheckOutState next;
    next.cashier = state.cashier;
    next.pos = state.pos;
    next.reserved = state.reserved;
    next.cashierChanges = state.cashierChanges;
    next.customerChanges = state.customerChanges;
    next.outcome = state.outcome.cleared();
    return next;
}

// Builds on clear, so the paid cart, its member and any unsettled sale or open payment are dropped
// before the flag is set.
CheckOutState CheckOutState::checkOutFinished(const CheckOutState& state) {
    CheckOutState next = clear(state);
    next.finished = true;
    return next;
}

// Copies field by field rather than starting from clear, because the cart and member must survive
// the failure. The last negotiated price is not carried over.
CheckOutState CheckOutState::failed(std::exception_ptr error, const CheckOutState& state) {
    CheckOutState next;
    next.cartItems = state.cartItems;
    next.cashier = state.cashier;
    next.customer = state.customer;
    next.pos = state.pos;
    next.finished = state.finished;
    next.reserved = state.reserved;
    next.unsettledSale = state.unsettledSale;
    next.cashierChanges = state.cashierChanges;
    next.customerChanges = state.customerChanges;
    next.outcome = state.outcome.next(checkOutFailureMessage(error));
    return next;
}

// The four-iterator std::equal also compares lengths, so [A, B] and [A] differ. Two null rows
// match, while a null and a real row do not.
bool sameRows(const Cart& a, const Cart& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const CartItem& x, const CartItem& y) { return x == y || (x && y && *x == *y); });
}

bool CheckOutState::operator==(const CheckOutState& other) const {
    // Presence is compared first, so both carts exist when they are dereferenced. No notices and
    // an empty list of notices count as different.
    const bool sameNotices = strategyItems.has_value() == other.strategyItems.has_value() &&
                             (!strategyItems || sameRows(*strategyItems, *other.strategyItems));
    return sameRows(cartItems, other.cartItems) && customer == other.customer && cashier == other.cashier &&
           pos == other.pos && reserved == other.reserved && cashierChanges == other.cashierChanges &&
           customerChanges == other.customerChanges && isLoading == other.isLoading && sameNotices &&
           outcome == other.outcome && finished == other.finished && newNegotiation == other.newNegotiation &&
           unsettledSale == other.unsettledSale && payment == other.payment;
}

namespace {

void writeRows(std::ostream& out, const Cart& rows) {
    out << "[";
    for (std::size_t i = 0; i < rows.size(); ++i) out << (i ? ", " : "") << rows[i]->toString();
    out << "]";
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const CheckOutState& state) {
    out << "CheckOutState(cartItems: ";
    writeRows(out, state.cartItems);
    // A member without a code prints as empty text, no member as "null".
    out << ", customer: " << (state.customer ? state.customer->codeRM.value_or("") : "null")
        << ", cashier: " << (state.cashier ? std::to_string(state.cashier->id()) : "null")
        << ", pos: " << (state.pos ? state.pos->idRM : "null") << ", reserved: " << state.reserved
        << ", cashierChanges: " << state.cashierChanges << ", customerChanges: " << state.customerChanges
        << ", isLoading: " << state.isLoading << ", strategyItems: ";
    if (state.strategyItems) {
        writeRows(out, *state.strategyItems);
    } else {
        out << "null";
    }
    // With serial 3 and no failure this prints "outcome: 3 ok".
    out << ", outcome: " << state.outcome.serial << " " << (state.outcome.failed() ? state.outcome.failure : "ok")
        << ", finished: " << state.finished
        << ", newNegotiation: " << (state.newNegotiation ? state.newNegotiation->productCode() : "null")
        << ", unsettledSale: " << (state.unsettledSale ? state.unsettledSale->codeRM.value_or("") : "null")
        << ", payment: " << (state.payment.open ? "open" : "none")
        << (state.payment.stored ? " on stored " + state.payment.stored->codeRM.value_or("") : std::string()) << ")";
    return out;
}

}  // namespace pos
