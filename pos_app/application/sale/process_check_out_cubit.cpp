#include "application/sale/process_check_out_cubit.h"

#include <utility>

#include "domain/core/coupon_validation_exceptions.h"
#include "domain/core/failure_kind.h"
#include "platform/debug_log.h"

namespace pos {

ProcessCheckOutCubit::ProcessCheckOutCubit(CheckOutCubit& checkOut, Services services, BackgroundCalls network)
    : StateHolder(ProcessCheckOutState{ProcessCheckOutKind::idle, checkOut.state().cartItems, nullptr, {}}),
      checkOut_(checkOut),
      services_(std::move(services)),
      network_(std::move(network)) {
    following_ = checkOut_.listen([this](const CheckOutState& checkout) { follow(checkout); });
}

ProcessCheckOutCubit::~ProcessCheckOutCubit() {
    // The operations the release lets in publish to a holder that is going.
    following_.cancel();
    // A payment still held ends with the cart as it was.
    if (hold_) hold_->released();
}

void ProcessCheckOutCubit::follow(const CheckOutState& checkout) {
    if (sameRows(checkout.cartItems, state().cartItems)) return;
    ProcessCheckOutState next = state();
    next.cartItems = checkout.cartItems;
    if (!busy_) {
        next.kind = ProcessCheckOutKind::idle;
        next.exception = nullptr;
        next.invalidCoupons.clear();
    }
    emit(std::move(next));
}

void ProcessCheckOutCubit::publish(ProcessCheckOutKind kind, std::exception_ptr failure, Cart invalid) {
    emit(ProcessCheckOutState{kind, checkOut_.state().cartItems, std::move(failure), std::move(invalid)});
}

void ProcessCheckOutCubit::validateCoupons() {
    if (busy_) {
        debugLog()->info("validateCoupons: a payment runs, the press is ignored");
        return;
    }
    if (state().cartItems.empty()) return;
    debugLog()->info("---- validateCoupons ----");
    // Taken at the press, before anything is read: a second press finds it.
    busy_ = true;
    publish(ProcessCheckOutKind::loading);
    std::weak_ptr<char> alive = alive_;
    checkOut_.startPayment(
        [this, alive](std::shared_ptr<CheckOutCubit::PaymentHold> hold) {
            if (alive.expired()) return;  // the hold goes with the call: the cart stays
            started(std::move(hold));
        },
        [this, alive] {
            if (alive.expired()) return;
            busy_ = false;
            publish(ProcessCheckOutKind::idle);
        });
}

void ProcessCheckOutCubit::started(std::shared_ptr<CheckOutCubit::PaymentHold> hold) {
    hold_ = std::move(hold);
    if (hold_->stored()) {
        publish(ProcessCheckOutKind::storedSale);
        return;
    }
    const Cart& cart = hold_->sale().cartItems;
    if (cart.empty()) {
        // Cleared before the press had its turn: nothing to pay.
        endPayment();
        return;
    }
    Cart couponRows;
    for (const auto& row : cart) {
        if (row->isCoupon()) couponRows.push_back(row);
    }
    std::weak_ptr<char> alive = alive_;
    network_.run(
        [coupons = services_.coupons, couponRows] {
            coupons->validateCoupons(couponRows);
            return true;
        },
        [this, alive](bool) {
            if (!alive.expired()) checked(nullptr);
        },
        [this, alive](std::exception_ptr error) {
            if (!alive.expired()) checked(std::move(error));
        });
}

void ProcessCheckOutCubit::checked(std::exception_ptr failure) {
    if (!hold_) return;
    if (!failure) {
        publish(ProcessCheckOutKind::couponsAreValid);
        return;
    }
    debugLog()->error("validateCoupons: {}", describeFailure(failure));
    hold_->released();
    hold_.reset();
    busy_ = false;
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
    debugLog()->info("---- removeInvalidCoupons ----");
    for (const auto& row : couponRows) {
        if (row->isCoupon()) checkOut_.removeCartItem(row);
    }
}

void ProcessCheckOutCubit::removeAllCoupon() {
    debugLog()->info("---- removeAllCoupon ----");
    // The rows the cashier saw; each is found by its coupon when its turn comes.
    const Cart cart = checkOut_.state().cartItems;
    for (const auto& row : cart) {
        if (row->isCoupon()) checkOut_.removeCartItem(row);
    }
}

const CheckOutState* ProcessCheckOutCubit::payingSale() const { return hold_ ? &hold_->sale() : nullptr; }

std::shared_ptr<const OrderDto> ProcessCheckOutCubit::storedSale() const { return hold_ ? hold_->stored() : nullptr; }

void ProcessCheckOutCubit::paymentUnsettled(std::shared_ptr<const OrderDto> order) {
    if (hold_) hold_->unsettled(std::move(order));
}

ProcessCheckOutCubit::Next ProcessCheckOutCubit::paymentDialogClosed(std::optional<PaymentMethodAction> result) {
    if (!hold_) return Next::none;
    if (state().kind != ProcessCheckOutKind::couponsAreValid && state().kind != ProcessCheckOutKind::storedSale) {
        return Next::none;
    }
    debugLog()->info("payment dialog closed: {}", result ? toString(*result) : std::string("nothing"));
    const bool unsettled = checkOut_.state().unsettledSale != nullptr;
    if (result == PaymentMethodAction::useCash && !unsettled) return Next::payByCash;
    if (result == PaymentMethodAction::changePaymentMethod && !unsettled) return Next::selectPaymentMethod;
    if (result == PaymentMethodAction::useCashOk) hold_->finished();
    endPayment();
    return Next::none;
}

void ProcessCheckOutCubit::endPayment() {
    // A hold not finished lets the cart go as it was.
    if (hold_) hold_->released();
    hold_.reset();
    busy_ = false;
    publish(ProcessCheckOutKind::idle);
}

}  // namespace pos
