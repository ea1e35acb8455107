#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "application/background_calls.h"
#include "application/printing/receipt_printer.h"
#include "application/register/activity_logs_service.h"
#include "application/register/store_service.h"
#include "application/sale/cash_method_state.h"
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
// Process pay stores the sale once; the steps after it (the coupons the
// sale earns, the activity log's link, the receipt) run on the stored order.
// A failure of one of them is shown and the next press repeats that step
// alone: the sale is never stored again nor undone. A press while a payment
// runs is ignored, so two presses store one order.
class CashMethodCubit : public StateHolder<CashMethodState> {
public:
    struct Services {
        std::shared_ptr<LocalPaymentMethodRepository> paymentMethods;
        std::shared_ptr<CouponProcessCheckOutService> coupons;
        std::shared_ptr<ActivityLogsService> activityLogs;
        std::shared_ptr<ConnectionCheck> connection;
        std::shared_ptr<CheckOutService> checkOut;
        std::shared_ptr<StoreService> stores;
        std::shared_ptr<ReceiptPrinter> receipts;
    };

    // `calls` reach the database (the store worker).
    CashMethodCubit(Cart cartItems, Services services, BackgroundCalls calls);

    // The final bill and the coupons' value at once; the cash payment method
    // from the database.
    void init();

    // The received field's text changed (the keypad writes it): read
    // strictly (readAmount); the change when it covers the bill, else no
    // change and, for a text that is not empty, the field's message. Once
    // the sale is stored the amount stays as it was stored.
    void receivedCashChanged(const std::string& text);

    // Process pay (see the class comment).
    void processPayByCash(const UserDto& cashier, const std::optional<CustomerDto>& member);

    // What the dialog closes with when the cashier asks for `wanted`: a
    // stored sale is paid, whatever the button.
    PaymentMethodAction closeWith(PaymentMethodAction wanted) const;

private:
    using Handle = OperationQueue::Handle;
    enum class Issue { pending, kept, done };

    CashMethodState entering() const;
    void storeSale(const Handle& op, const UserDto& cashier, const std::optional<CustomerDto>& member);
    void issueCoupons(const Handle& op, const std::optional<CustomerDto>& member);
    void linkOrder(const Handle& op);
    void printReceipt(const Handle& op);
    void failed(std::exception_ptr error);

    Services services_;
    BackgroundCalls calls_;
    bool paying_ = false;
    Issue issue_ = Issue::pending;
    // What the store server issued when the register could not store it.
    std::vector<ResponseCouponDto> issued_;
    bool linked_ = false;
    // Last: closed first, so no step comes back into a holder being taken apart.
    OperationQueue operations_;
};

}  // namespace pos
