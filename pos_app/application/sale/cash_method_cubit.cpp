/*
 * Takes a cash payment through one queued operation: store the sale, issue the coupons it earns,
 * print the receipt. Database work runs through calls_ and the request to the store server through
 * network_; their results come back as steps that emit new state and start the next call. The
 * state decides where a press begins: a stored order goes on to its coupons, a payment of unknown
 * outcome is settled first, anything else is stored. paying_ is held from the press until the
 * receipt step or a failure, and issueAsked_ lets the coupons be asked for once.
 */
#include "application/sale/cash_method_cubit.h"

#include <utility>

#include "application/sale/cart_items_utilities.h"
#include "application/sale/check_out_failure_message.h"
#include "domain/core/failure_kind.h"
#include "domain/core/payment_exceptions.h"
#include "domain/core/state_error.h"
#include "domain/repositories/remote_coupon_exception.h"
#include "domain/utils/currency.h"
#include "generated/s.h"
#include "platform/debug_log.h"

namespace pos {

CashMethodCubit::CashMethodCubit(Cart cartItems, Services services, BackgroundCalls calls, BackgroundCalls network,
                                 CheckOutLink link)
    : StateHolder(CashMethodState{}),
      services_(std::move(services)),
      calls_(std::move(calls)),
      network_(std::move(network)),
      link_(std::move(link)) {
    CashMethodState first;
    first.cartItems = std::move(cartItems);
    // The checkout is held weakly and may be gone. When its running payment already has a stored
    // order, the dialog starts from that order and the amount received with it, so the sale is not
    // paid twice.
    const auto checkOut = link_.checkOut.lock();
    if (checkOut && checkOut->paymentRunning() && checkOut->state().payment.stored) {
        first.order = checkOut->state().payment.stored;
        first.receivedCash = first.order->receivedMoneyRM;
    }
    emitAlways(std::move(first));
}

void CashMethodCubit::init() {
    CashMethodState next = state();
    next.couponValue = CartItemsUtilities::getTotalCouponValue(next.cartItems);
    next.finalBillText = FormatMoneyInt::formatMoney2(next.finalBill());
    // An order taken over by the constructor has no typed text, so both texts are made from its
    // amount: 1000 received for a bill of 880 gives 120 back.
    if (next.stored() && next.receivedCash) {
        next.receivedCashText = FormatMoneyInt::formatMoney2(*next.receivedCash);
        next.returnedCashText = FormatMoneyInt::formatMoney2(*next.receivedCash - next.finalBill());
    }
    debugLog()->info("cash dialog: open, coupons worth {} yen", next.couponValue);
    emit(std::move(next));
    operations_.enqueue(
        "init",
        [this](const Handle& op) {
            calls_.run([methods = services_.paymentMethods] { return methods->getCashMethod(); },
                       op.finish([this](PaymentMethodDto method) {
                           debugLog()->info("cashMethod: {}", method.nameRM.value_or(""));
                           CashMethodState read = state();
                           read.paymentMethod = std::make_shared<const PaymentMethodDto>(std::move(method));
                           emit(std::move(read));
                       }),
                       op.failure());
        },
        // The press reads the method again.
        [](std::exception_ptr error) { debugLog()->error("cash method: {}", describeFailure(error)); });
    if (state().stored()) {
        // Found stored before the dialog opened: its steps run without a press.
        debugLog()->info("order {} is stored; its steps run", state().order->codeRM.value_or(""));
        // The cashier may be empty because this route goes straight to issueCoupons, which needs
        // only the member.
        processPayByCash(UserDto{}, link_.member);
    }
}

// The current state with the last outcome cleared, so an old failure message does not stay while
// the cashier goes on.
CashMethodState CashMethodCubit::entering() const {
    CashMethodState next = state();
    next.outcome = next.outcome.cleared();
    return next;
}

void CashMethodCubit::receivedCashChanged(const std::string& text) {
    // The amount is fixed once it is part of a payment that runs, is stored or may be stored.
    if (paying_ || state().stored() || state().outcomeUnknown()) return;
    CashMethodState next = entering();
    next.receivedCashText = text;
    const std::optional<int64_t> amount = readAmount(text);
    debugLog()->info("message {}", amount ? std::to_string(*amount) : std::string("none"));
    const int64_t bill = next.finalBill();
    // The exact amount is enough and returns 0. With a bill of 880, 1000 returns 120, while 800 or
    // unreadable text leaves no receivedCash and shows the error; an empty field shows none.
    if (amount && *amount >= bill) {
        next.receivedCash = amount;
        next.returnedCashText = FormatMoneyInt::formatMoney2(*amount - bill);
        next.receivedCashError.clear();
    } else {
        next.receivedCash = std::nullopt;
        next.returnedCashText.clear();
        next.receivedCashError = text.empty() ? std::string() : S::current().cash_dialog_received_cash_error_text();
    }
    emit(std::move(next));
}

void CashMethodCubit::processPayByCash(const UserDto& cashier, const std::optional<CustomerDto>& member) {
    if (paying_) {
        debugLog()->info("processPayByCash: a payment runs, the press is ignored");
        return;
    }
    if (!state().enableProcessOrder()) {
        debugLog()->info("processPayByCash: nothing to pay, the press is ignored");
        return;
    }
    debugLog()->info("cash payment: the press pays the sale");
    // Taken at the press, before anything is read: a second press finds it.
    paying_ = true;
    CashMethodState loading = entering();
    loading.isLoading = true;
    emit(std::move(loading));
    // The route is chosen when the operation runs, from the state at that time, not at the press.
    operations_.enqueue(
        "processPayByCash",
        [this, cashier, member](const Handle& op) {
            if (state().stored()) {
                debugLog()->info("order {} is stored; the steps after it run", state().order->codeRM.value_or(""));
                issueCoupons(op, member);
            } else if (state().outcomeUnknown()) {
                settle(op, cashier, member);
            } else {
                storeSale(op, cashier, member);
            }
        },
        [this](std::exception_ptr error) { failed(std::move(error)); });
}

void CashMethodCubit::storeSale(const Handle& op, const UserDto& cashier, const std::optional<CustomerDto>& member) {
    // The capture below dereferences receivedCash, so a missing amount has to stop here.
    if (!state().receivedCash) throw StateError("no amount received");
    struct Paid {
        OrderDto order;
        std::shared_ptr<const PaymentMethodDto> method;
    };
    // The job works on copies and never touches this object from the worker. It is mutable because
    // it may have to fill in the method.
    calls_.run(
        [s = services_, cashier, member, cart = state().cartItems, method = state().paymentMethod,
         received = *state().receivedCash]() mutable {
            // Not read when the dialog opened (the database was away): read now.
            if (!method) method = std::make_shared<const PaymentMethodDto>(s.paymentMethods->getCashMethod());
            // The store's row itself is read with the sale's first statements.
            const int64_t storeId = s.stores->currentId();
            std::optional<OrderDto> order =
                s.checkOut->processPayment(cashier, member, cart, *method, received, storeId);
            // Nothing of it was stored: paying again is safe.
            if (!order) throw PaymentFailureException();
            return Paid{std::move(*order), std::move(method)};
        },
        op.step([this, op, member](Paid paid) {
            CashMethodState read = state();
            read.paymentMethod = std::move(paid.method);
            emit(std::move(read));
            stored(op, std::move(paid.order), member);
        }),
        [this, op](std::exception_ptr error) {
            // With unsettled set, the next press goes to settle instead of storing the sale a
            // second time. Other failures leave it as it is.
            onFailureOf<PaymentOutcomeUnknownException>(error, [this](const auto& unknown) {
                // Kept beyond this dialog before anything else can close it.
                CashMethodState next = state();
                next.unsettled = std::make_shared<const OrderDto>(unknown.order);
                emit(next);
                tellUnsettled(next.unsettled);
            });
            // Last, because it ends the operation and leads to failed, which lets the next press
            // in; unsettled must be known by then.
            op.fail(std::move(error));
        });
}

void CashMethodCubit::settle(const Handle& op, const UserDto& cashier, const std::optional<CustomerDto>& member) {
    // Asks whether the payment of unknown outcome was stored after all. If the question itself
    // fails, unsettled stays, here and in the checkout, and the next press asks again.
    calls_.run([s = services_, unsettled = *state().unsettled,
                cart = state().cartItems] { return s.checkOut->settlePayment(unsettled, cart); },
               op.step([this, op, cashier, member](std::optional<OrderDto> found) {
                   CashMethodState next = state();
                   next.unsettled = nullptr;
                   emit(std::move(next));
                   tellUnsettled(nullptr);
                   if (found) {
                       stored(op, std::move(*found), member);
                   } else {
                       debugLog()->info("the payment was not stored; it is paid now");
                       storeSale(op, cashier, member);
                   }
               }),
               op.failure());
}

void CashMethodCubit::stored(const Handle& op, OrderDto order, const std::optional<CustomerDto>& member) {
    debugLog()->info("order {} stored", order.codeRM.value_or(""));
    CashMethodState next = state();
    // From here the order is in the state, so a later press cannot store the sale again.
    next.order = std::make_shared<const OrderDto>(std::move(order));
    emit(std::move(next));
    issueCoupons(op, member);
}

// The issue in three steps, so the store server's time is spent on the
// network worker alone: the coupons found stored (store worker), the server's
// issue (network worker), their storing (store worker).
void CashMethodCubit::issueCoupons(const Handle& op, const std::optional<CustomerDto>& member) {
    // A press after an interrupted run comes here again; it prints without asking the server for a
    // second set of coupons.
    if (issueAsked_) {
        printReceipt(op);
        return;
    }
    issueAsked_ = true;
    debugLog()->info("order {}: the coupons it earns are issued", state().order->codeRM.value_or(""));
    struct Before {
        bool online = false;
        std::vector<CouponDto> found;
    };
    calls_.run(
        [s = services_, order = *state().order] {
            Before before;
            // Offline is an answer, not a failure: it leads to the receipt without marking coupons
            // as missing.
            before.online = s.connection->getConnection() == Connection::online;
            if (!before.online) {
                debugLog()->info("offline: no coupons are issued for order {}", order.codeRM.value_or(""));
                return before;
            }
            before.found = s.coupons->issuedBefore(order);
            return before;
        },
        op.step([this, op, member](const Before& before) {
            // Coupons found for this order mean the issue was already done, so asking again is
            // left out.
            if (!before.online || !before.found.empty()) {
                printReceipt(op);
                return;
            }
            askStoreServer(op, member);
        }),
        [this, op](std::exception_ptr error) { couponsMissing(op, error); });
}

void CashMethodCubit::askStoreServer(const Handle& op, const std::optional<CustomerDto>& member) {
    network_.run(
        [s = services_, order = *state().order, member] { return s.coupons->requestNewCoupons(order, member); },
        op.step([this, op](std::vector<ResponseCouponDto> issued) { storeCoupons(op, std::move(issued)); }),
        [this, op](std::exception_ptr error) {
            // The server may have issued the coupons although its answer was lost, so they are
            // looked up rather than requested again.
            if (isFailureOf<CouponIssueOutcomeUnknownException>(error)) {
                lookForLostCoupons(op);
                return;
            }
            couponsMissing(op, error);
        });
}

void CashMethodCubit::storeCoupons(const Handle& op, std::vector<ResponseCouponDto> issued) {
    calls_.run([s = services_, issued = std::move(issued)] { return s.coupons->storeIssuedCoupons(issued); },
               op.step([this, op](const std::vector<CouponDto>&) { printReceipt(op); }),
               [this, op](std::exception_ptr error) { couponsMissing(op, error); });
}

void CashMethodCubit::lookForLostCoupons(const Handle& op) {
    // Any list, even an empty one, goes on to the receipt; only a failure marks the coupons as
    // missing.
    calls_.run([s = services_, order = *state().order] { return s.coupons->issuedDespiteLostAnswer(order); },
               op.step([this, op](const std::vector<CouponDto>&) { printReceipt(op); }),
               [this, op](std::exception_ptr error) { couponsMissing(op, error); });
}

void CashMethodCubit::couponsMissing(const Handle& op, const std::exception_ptr& error) {
    std::string why;
    // Coupons the server issued but the register could not store are logged by barcode, as in
    // "issued but not stored: 111 222".
    const bool notStored = onFailureOf<IssuedCouponsNotStoredException>(error, [&why](const auto& failure) {
        why = "issued but not stored:";
        for (const auto& coupon : failure.issued) why += " " + coupon.barcode;
    });
    if (!notStored) why = describeFailure(error);
    // Whatever came of it, the receipt follows: the sale is stored and linked.
    debugLog()->error("order {}: the coupons it earns are missing: {}", state().order->codeRM.value_or(""), why);
    CashMethodState next = state();
    // Set before printReceipt, which reads it from the state. The operation is not failed, so
    // failed does not run.
    next.couponsMissing = true;
    emit(std::move(next));
    printReceipt(op);
}

void CashMethodCubit::printReceipt(const Handle& op) {
    // From the stored order, as the sale history would print it again.
    services_.receipts->printReceipt(*state().order, state().couponsMissing, op.finish([this](bool printed) {
        // A receipt that did not print never loses the sale: the printing told the cashier.
        if (!printed) debugLog()->warn("order {}: the receipt was not printed", state().order->codeRM.value_or(""));
        // The payment ends here whether or not the receipt was printed; finished makes closeWith
        // answer useCashOk.
        paying_ = false;
        CashMethodState next = entering();
        next.isLoading = false;
        next.finished = true;
        emit(std::move(next));
    }));
}

void CashMethodCubit::failed(std::exception_ptr error) {
    debugLog()->error("processPayByCash: {}", describeFailure(error));
    paying_ = false;
    // Amount, order and unsettled are kept, so the next press picks up where this one stopped.
    CashMethodState next = state();
    next.isLoading = false;
    next.outcome = next.outcome.next(paymentFailureMessage(error));
    emit(std::move(next));
}

void CashMethodCubit::tellUnsettled(std::shared_ptr<const OrderDto> order) const {
    // A null order tells the checkout that nothing is unsettled any more; a checkout already gone
    // is told nothing.
    if (const auto checkOut = link_.checkOut.lock()) checkOut->paymentUnsettled(std::move(order));
}

PaymentMethodAction CashMethodCubit::closeWith(PaymentMethodAction wanted) const {
    // A stored sale cannot be cancelled by closing the dialog: whatever was wanted, the answer is
    // useCashOk.
    return state().stored() || state().finished ? PaymentMethodAction::useCashOk : wanted;
}

}  // namespace pos
