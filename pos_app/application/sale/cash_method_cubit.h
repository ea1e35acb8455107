#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "application/background_calls.h"
#include "application/printing/receipt_printer.h"
#include "application/register/store_service.h"
#include "application/sale/cash_method_state.h"
#include "application/sale/check_out_cubit.h"
#include "application/sale/check_out_service.h"
#include "application/sale/coupon_process_check_out_service.h"
#include "application/sale/payment_method_action.h"
#include "domain/core/connection.h"
#include "domain/dtos/customer_dto.h"
#include "domain/dtos/response_coupon_dto.h"
#include "domain/dtos/user_dto.h"
#include "domain/repositories/local_payment_method_repository.h"
#include "platform/operation_queue.h"
#include "platform/state_holder.h"

namespace pos {

// The cash dialog's state holder: the amount received, the change and the
// payment of one frozen cart.
//
// Process pay stores the sale once, linked to the activity log in the same
// transaction; the steps after it (the coupons the sale earns, the receipt)
// then always run to the end, whatever fails: a failed coupon issue is
// logged, never asked for again, and the receipt says the coupons are
// missing. The sale is never stored again nor undone. A press while a
// payment runs is ignored, so two presses store one order.
//
// A payment whose COMMIT lost its answer and could not be looked up is
// unsettled: the checkout keeps its order (CheckOutCubit::paymentUnsettled),
// the dialog pays nothing more, and the next press looks it up first:
// stored, its steps run; not stored, it is paid.
class CashMethodCubit : public StateHolder<CashMethodState> {
public:
    struct Services {
        std::shared_ptr<LocalPaymentMethodRepository> paymentMethods;
        std::shared_ptr<CouponProcessCheckOutService> coupons;
        std::shared_ptr<ConnectionCheck> connection;
        std::shared_ptr<CheckOutService> checkOut;
        std::shared_ptr<StoreService> stores;
        std::shared_ptr<ReceiptPrinter> receipts;
    };
    // The checkout whose open payment the dialog takes, which outlives the
    // dialog (or finds it gone: a dialog of its own then). A sale found
    // stored before the dialog opened is in the checkout's payment: the
    // dialog completes it (coupons, receipt) and pays nothing. An outcome
    // that becomes unknown, and its settling, go to the checkout.
    struct CheckOutLink {
        std::weak_ptr<CheckOutCubit> checkOut;
        // The sale's member, for the coupons a sale found stored earns.
        std::optional<CustomerDto> member;
    };

    // `calls` reach the database (the store worker), `network` the store
    // server (the network worker).
    CashMethodCubit(Cart cartItems, Services services, BackgroundCalls calls, BackgroundCalls network,
                    CheckOutLink link = {});

    // The final bill and the coupons' value at once; the cash payment method
    // from the database. A sale found stored goes on with its steps at once.
    void init();

    // The received field's text changed (the keypad writes it): read
    // strictly (readAmount); the change when it covers the bill, else no
    // change and, for a text that is not empty, the field's message. Once
    // the sale is stored, or may be, the amount stays as it was.
    void receivedCashChanged(const std::string& text);

    // Process pay (see the class comment).
    void processPayByCash(const UserDto& cashier, const std::optional<CustomerDto>& member);

    // What the dialog closes with when the cashier asks for `wanted`: a
    // stored sale is paid, whatever the button.
    PaymentMethodAction closeWith(PaymentMethodAction wanted) const;

private:
    using Handle = OperationQueue::Handle;

    CashMethodState entering() const;
    void storeSale(const Handle& op, const UserDto& cashier, const std::optional<CustomerDto>& member);
    void settle(const Handle& op, const UserDto& cashier, const std::optional<CustomerDto>& member);
    void stored(const Handle& op, OrderDto order, const std::optional<CustomerDto>& member);
    void issueCoupons(const Handle& op, const std::optional<CustomerDto>& member);
    void askStoreServer(const Handle& op, const std::optional<CustomerDto>& member);
    void storeCoupons(const Handle& op, std::vector<ResponseCouponDto> issued);
    void lookForLostCoupons(const Handle& op);
    // The issue failed: the receipt follows without the coupons.
    void couponsMissing(const Handle& op, const std::exception_ptr& error);
    void printReceipt(const Handle& op);
    void failed(std::exception_ptr error);
    void tellUnsettled(std::shared_ptr<const OrderDto> order) const;

    Services services_;
    BackgroundCalls calls_;
    BackgroundCalls network_;
    CheckOutLink link_;
    bool paying_ = false;
    // The store server is asked once per sale, whatever came of it.
    bool issueAsked_ = false;
    // Last: closed first, so no step comes back into a holder being taken apart.
    OperationQueue operations_;
};

}  // namespace pos
