#include "application/sale/cash_method_cubit.h"

#include <utility>

#include "application/sale/cart_items_utilities.h"
#include "domain/core/failure_kind.h"
#include "domain/core/payment_exceptions.h"
#include "domain/core/state_error.h"
#include "domain/utils/currency.h"
#include "generated/s.h"
#include "platform/debug_log.h"

namespace pos {

CashMethodCubit::CashMethodCubit(Cart cartItems, Services services, BackgroundCalls calls)
    : StateHolder(CashMethodState{}), services_(std::move(services)), calls_(std::move(calls)) {
    CashMethodState first;
    first.cartItems = std::move(cartItems);
    emitAlways(std::move(first));
}

void CashMethodCubit::init() {
    debugLog()->info("---- init ----");
    CashMethodState next = state();
    next.couponValue = CartItemsUtilities::getTotalCouponValue(next.cartItems);
    next.finalBillText = FormatMoneyInt::formatMoney2(next.finalBill());
    debugLog()->info("couponValue: {}", next.couponValue);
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
        // A press without the method fails and says so.
        [](std::exception_ptr error) { debugLog()->error("cash method: {}", describeFailure(error)); });
}

CashMethodState CashMethodCubit::entering() const {
    CashMethodState next = state();
    next.isFailure = false;
    next.exception = nullptr;
    return next;
}

void CashMethodCubit::receivedCashChanged(const std::string& text) {
    if (paying_ || state().stored()) return;
    CashMethodState next = entering();
    next.receivedCashText = text;
    const std::optional<int64_t> amount = readAmount(text);
    debugLog()->info("message {}", amount ? std::to_string(*amount) : std::string("none"));
    const int64_t bill = next.finalBill();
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
    debugLog()->info("--- processPayByCash --- ");
    // Taken at the press, before anything is read: a second press finds it.
    paying_ = true;
    CashMethodState loading = entering();
    loading.isLoading = true;
    emit(std::move(loading));
    operations_.enqueue(
        "processPayByCash",
        [this, cashier, member](const Handle& op) {
            if (state().stored()) {
                debugLog()->info("order {} is stored; the steps after it are retried",
                                 state().order->codeRM.value_or(""));
                issueCoupons(op, member);
            } else {
                storeSale(op, cashier, member);
            }
        },
        [this](std::exception_ptr error) { failed(std::move(error)); });
}

void CashMethodCubit::storeSale(const Handle& op, const UserDto& cashier, const std::optional<CustomerDto>& member) {
    if (!state().paymentMethod) throw StateError("the cash payment method was not read");
    if (!state().receivedCash) throw StateError("no amount received");
    calls_.run(
        [s = services_, cashier, member, cart = state().cartItems, method = *state().paymentMethod,
         received = *state().receivedCash] {
            const int64_t storeId = s.stores->getCurrent().id();
            std::optional<OrderDto> order =
                s.checkOut->processPayment(cashier, member, cart, method, received, storeId);
            // Nothing of it was stored: paying again is safe.
            if (!order) throw PaymentFailureException();
            return std::move(*order);
        },
        op.step([this, op, member](OrderDto order) {
            debugLog()->info("order {} stored", order.codeRM.value_or(""));
            CashMethodState next = state();
            next.order = std::make_shared<const OrderDto>(std::move(order));
            emit(std::move(next));
            issueCoupons(op, member);
        }),
        op.failure());
}

void CashMethodCubit::issueCoupons(const Handle& op, const std::optional<CustomerDto>& member) {
    if (issue_ == Issue::done) {
        linkOrder(op);
        return;
    }
    debugLog()->info("---- _releaseCoupon ----");
    calls_.run(
        [s = services_, order = *state().order, member, kept = issue_ == Issue::kept ? issued_ : decltype(issued_){}] {
            if (!kept.empty()) {
                // Issued already: stored again here, never asked for again.
                s.coupons->storeIssuedCoupons(kept);
            } else if (s.connection->getConnection() == Connection::online) {
                s.coupons->releaseNewCoupon(order, member);
            } else {
                debugLog()->info("offline: no coupons are issued for order {}", order.codeRM.value_or(""));
            }
            return true;
        },
        op.step([this, op](bool) {
            issue_ = Issue::done;
            issued_.clear();
            linkOrder(op);
        }),
        [this, op](std::exception_ptr error) {
            const bool kept = onFailureOf<IssuedCouponsNotStoredException>(error, [this](const auto& notStored) {
                issue_ = Issue::kept;
                issued_ = notStored.issued;
            });
            // The store server is asked once per sale: a refusal or a lost
            // answer is shown, and the retry goes on without the coupons
            // rather than risk issuing them twice.
            if (!kept) issue_ = Issue::done;
            op.fail(std::move(error));
        });
}

void CashMethodCubit::linkOrder(const Handle& op) {
    if (linked_) {
        printReceipt(op);
        return;
    }
    calls_.run(
        [s = services_, order = *state().order] {
            const int64_t storeId = s.stores->getCurrent().id();
            if (!order.posIdRM) throw StateError("the stored order has no register");
            s.activityLogs->logOrder(order.uuidRM.value_or(""), *order.posIdRM, storeId);
            return true;
        },
        op.step([this, op](bool) {
            linked_ = true;
            printReceipt(op);
        }),
        op.failure());
}

void CashMethodCubit::printReceipt(const Handle& op) {
    // From the stored order, as the sale history would print it again.
    services_.receipts->printReceipt(*state().order, op.finish([this](bool printed) {
        // A receipt that did not print never loses the sale: the printing told the cashier.
        if (!printed) debugLog()->warn("order {}: the receipt was not printed", state().order->codeRM.value_or(""));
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
    CashMethodState next = state();
    next.isLoading = false;
    next.isFailure = true;
    next.exception = error;
    if (isFailureOf<PaymentOutcomeUnknownException>(error)) next.outcomeUnknown = true;
    emit(std::move(next));
}

PaymentMethodAction CashMethodCubit::closeWith(PaymentMethodAction wanted) const {
    return state().stored() || state().finished ? PaymentMethodAction::useCashOk : wanted;
}

}  // namespace pos
