#include "application/sale/process_check_out_cubit.h"

#include <utility>

#include "application/sale/check_out_failure_message.h"
#include "domain/core/coupon_validation_exceptions.h"
#include "domain/core/failure_kind.h"
#include "platform/debug_log.h"

namespace pos {

ProcessCheckOutCubit::ProcessCheckOutCubit(CheckOutCubit& checkOut, Services services, BackgroundCalls network)
    : StateHolder(ProcessCheckOutState{
          ProcessCheckOutKind::idle, checkOut.state().cartItems, {}, {}, checkOut.state().unsettledSale != nullptr}),
      checkOut_(checkOut),
      services_(std::move(services)),
      network_(std::move(network)) {
    following_ = checkOut_.listen([this](const CheckOutState& checkout) { follow(checkout); });
}

ProcessCheckOutCubit::~ProcessCheckOutCubit() {
    // Nothing of a step that comes back later reaches a holder that is going,
    // nor the operations the release lets in.
    operations_.close();
    following_.cancel();
    // A payment still open, or still asked for, ends with the cart as it was.
    checkOut_.endPayment(false);
}

void ProcessCheckOutCubit::follow(const CheckOutState& checkout) {
    const bool unsettled = checkout.unsettledSale != nullptr;
    if (!sameRows(checkout.cartItems, state().cartItems) || unsettled != state().unsettledSale) {
        ProcessCheckOutState next = state();
        next.cartItems = checkout.cartItems;
        next.unsettledSale = unsettled;
        if (!busy()) {
            next.kind = ProcessCheckOutKind::idle;
            next.outcome = next.outcome.cleared();
            next.invalidCoupons.clear();
        }
        emit(std::move(next));
    }
    hearAnswer(checkout);
}

void ProcessCheckOutCubit::hearAnswer(const CheckOutState& checkout) {
    if (!asking_ || checkout.payment.answered < asking_->payment) return;
    const Handle op = std::exchange(asking_, std::nullopt)->op;
    // Within the checkout's publishing: what it throws ends this press, not the checkout's operation.
    op.step([this, op] { started(op); })();
}

void ProcessCheckOutCubit::publish(ProcessCheckOutKind kind, std::exception_ptr failure, Cart invalid) {
    const Outcome outcome =
        failure ? state().outcome.next(couponCheckFailureMessage(failure)) : state().outcome.cleared();
    emit(ProcessCheckOutState{kind, checkOut_.state().cartItems, outcome, std::move(invalid),
                              checkOut_.state().unsettledSale != nullptr});
}

void ProcessCheckOutCubit::validateCoupons() {
    // One press, one payment: a press while one runs is dropped, never queued.
    if (!operations_.idle()) {
        debugLog()->info("validateCoupons: a payment runs, the press is ignored");
        return;
    }
    // No rows is paid only to settle a sale kept from before a restart.
    if (state().cartItems.empty() && !state().unsettledSale) return;
    debugLog()->info("payment: pressed; the coupons are checked first");
    operations_.enqueue(
        "validateCoupons",
        [this](const Handle& op) {
            // Taken at the press, before anything is read.
            publish(ProcessCheckOutKind::loading);
            // Given up when this holder goes before it opens: the cart stays.
            asking_ = Asking{checkOut_.startPayment(), op};
            // Answered at once when nothing was ahead of it.
            hearAnswer(checkOut_.state());
        },
        [this](std::exception_ptr failure) { checkFailed(std::move(failure)); });
}

void ProcessCheckOutCubit::started(const Handle& op) {
    if (!checkOut_.paymentRunning()) {
        // Refused: the checkout page shows why, the cart stays as it was.
        publish(ProcessCheckOutKind::idle);
        op.done();
        return;
    }
    payment_ = op;
    if (checkOut_.state().payment.stored) {
        publish(ProcessCheckOutKind::storedSale);
        return;
    }
    // Frozen while the payment is open: the cart the payment is for.
    const Cart cart = checkOut_.state().cartItems;
    if (cart.empty()) {
        // Cleared before the press had its turn: nothing to pay.
        endPayment();
        return;
    }
    Cart couponRows;
    for (const auto& row : cart) {
        if (row->isCoupon()) couponRows.push_back(row);
    }
    network_.run(
        [coupons = services_.coupons, couponRows] {
            coupons->validateCoupons(couponRows);
            return true;
        },
        op.step([this](bool) { publish(ProcessCheckOutKind::couponsAreValid); }), op.failure());
}

void ProcessCheckOutCubit::checkFailed(std::exception_ptr failure) {
    debugLog()->error("validateCoupons: {}", describeFailure(failure));
    checkOut_.endPayment(false);
    asking_.reset();
    payment_.reset();
    const bool refused = onFailureOf<InvalidListCouponFromResponseException>(
        failure, [&](const auto& e) { publish(ProcessCheckOutKind::invalidCoupons, failure, e.coupons); });
    if (refused) return;
    if (isFailureOf<CannotValidateCouponBecauseNoInternetException>(failure))
        publish(ProcessCheckOutKind::networkFailure, failure);
    else
        publish(ProcessCheckOutKind::failure, failure);
}

// Taken by value on purpose (see the header).
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void ProcessCheckOutCubit::removeInvalidCoupons(Cart couponRows) {
    debugLog()->info("payment: the {} refused coupons leave the cart", couponRows.size());
    for (const auto& row : couponRows) {
        if (row->isCoupon()) checkOut_.removeCartItem(row);
    }
}

void ProcessCheckOutCubit::removeAllCoupon() {
    debugLog()->info("payment: every coupon leaves the cart");
    // The rows the cashier saw; each is found by its coupon when its turn comes.
    const Cart cart = checkOut_.state().cartItems;
    for (const auto& row : cart) {
        if (row->isCoupon()) checkOut_.removeCartItem(row);
    }
}

const CheckOutState* ProcessCheckOutCubit::payingSale() const {
    return payment_ && checkOut_.paymentRunning() ? &checkOut_.state() : nullptr;
}

std::shared_ptr<const OrderDto> ProcessCheckOutCubit::storedSale() const {
    const CheckOutState* sale = payingSale();
    return sale ? sale->payment.stored : nullptr;
}

void ProcessCheckOutCubit::paymentDialogClosed(std::optional<PaymentMethodAction> result) {
    const ProcessCheckOutKind kind = state().kind;
    if (!payment_ || kind == ProcessCheckOutKind::loading || !paymentRuns(kind)) return;
    debugLog()->info("payment dialog closed: {}", result ? toString(*result) : std::string("nothing"));
    const bool unsettled = checkOut_.state().unsettledSale != nullptr;
    if (result == PaymentMethodAction::useCash && !unsettled) {
        publish(ProcessCheckOutKind::payByCash);
        return;
    }
    if (result == PaymentMethodAction::changePaymentMethod && !unsettled) {
        publish(ProcessCheckOutKind::selectPaymentMethod);
        return;
    }
    endPayment(result == PaymentMethodAction::useCashOk);
}

void ProcessCheckOutCubit::endPayment(bool paid) {
    // Not paid, the cart stays as it was.
    checkOut_.endPayment(paid);
    const auto op = std::exchange(payment_, std::nullopt);
    publish(ProcessCheckOutKind::idle);
    if (op) op->done();
}

}  // namespace pos
