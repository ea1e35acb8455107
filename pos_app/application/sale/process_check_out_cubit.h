#pragma once

#include <memory>
#include <optional>

#include "application/background_calls.h"
#include "application/sale/check_out_cubit.h"
#include "application/sale/coupon_process_check_out_service.h"
#include "application/sale/payment_method_action.h"
#include "application/sale/process_check_out_state.h"
#include "platform/operation_queue.h"
#include "platform/state_holder.h"
#include "platform/subscription.h"

namespace pos {

// The payment panel's state holder: the check-out button's press, the coupon
// check with the store server and the payment dialogs that follow.
//
// It follows the checkout's cart to render it and changes the cart only
// through the checkout holder (removing coupon rows one at a time), so the
// two never disagree. A press is one operation of the holder's queue, from
// the press to the end of the payment; the checkout holder keeps the
// payment (CheckOutCubit::startPayment) and freezes the cart until then: a
// press while one runs does nothing, and scans wait for it. Every outcome, the dialog to open next
// included, is the state's kind. Lives no longer than the checkout holder it
// is given.
class ProcessCheckOutCubit : public StateHolder<ProcessCheckOutState> {
public:
    struct Services {
        std::shared_ptr<CouponProcessCheckOutService> coupons;
    };
    // `network` reaches the store server (the network worker).
    ProcessCheckOutCubit(CheckOutCubit& checkOut, Services services, BackgroundCalls network);
    ~ProcessCheckOutCubit() override;

    // The button is enabled: the cart holds a row and no payment runs.
    // Rows to pay, or a sale of unknown outcome to look up (a sale kept from
    // before a restart has none).
    bool enabled() const { return (!state().cartItems.empty() || state().unsettledSale) && !busy(); }
    // A press or a payment runs, from the press to the end of the payment.
    bool busy() const { return paymentRuns(state().kind); }

    // The press: loading at once, then, on the frozen cart, the register must
    // be online and the store server must confirm every coupon row. Valid:
    // couponsAreValid, and the cart stays frozen for the payment dialogs.
    // Otherwise the failure's kind, and the cart is let go as it was. A cart
    // whose unsettled payment the checkout found stored needs no check:
    // storedSale, and its cash dialog completes it.
    void validateCoupons();
    // After the failure was shown: the rows the store server did not confirm,
    // resp. every coupon row, leave the cart (through the checkout holder).
    // Taken by value: the rows may come from this holder's own state, which
    // each removal replaces.
    void removeInvalidCoupons(Cart couponRows);
    void removeAllCoupon();

    // The sale being paid (member, cashier, cart, the checkout's payment)
    // while the dialogs are open.
    const CheckOutState* payingSale() const;
    // The sale found stored for the paying cart (storedSale), else none.
    std::shared_ptr<const OrderDto> storedSale() const;
    // The checkout holder whose payment the dialogs work through.
    CheckOutCubit& checkOut() const { return checkOut_; }
    // A payment dialog closed with `result` (none: closed without a choice).
    // useCash opens the cash dialog (payByCash), changePaymentMethod the
    // selection again (selectPaymentMethod); useCashOk ends the paid sale
    // (the next one starts empty); anything else ends the payment with the
    // cart as it was (idle). While the cart's payment is unsettled no other
    // way to pay is offered: the payment ends and the next press looks the
    // sale up. Without a payment's dialog open nothing changes.
    void paymentDialogClosed(std::optional<PaymentMethodAction> result);

private:
    using Handle = OperationQueue::Handle;

    void follow(const CheckOutState& checkout);
    // The checkout answered the payment this press asked for: `op` goes on.
    void hearAnswer(const CheckOutState& checkout);
    void started(const Handle& op);
    void checkFailed(std::exception_ptr failure);
    void endPayment(bool paid = false);
    void publish(ProcessCheckOutKind kind, std::exception_ptr failure = nullptr, Cart invalid = {});

    CheckOutCubit& checkOut_;
    Services services_;
    BackgroundCalls network_;
    // The press's operation while the payment it asked for (its number) waits for the checkout's answer.
    struct Asking {
        unsigned payment;
        Handle op;
    };
    std::optional<Asking> asking_;
    // The press's operation while its payment is open.
    std::optional<Handle> payment_;
    Subscription following_;
    // Last: closed first, so no step comes back into a holder being taken apart.
    OperationQueue operations_;
};

}  // namespace pos
