#pragma once

#include <functional>
#include <string>

#include "presentation/pages/check_out/payment/payment_notice_dialog.h"

namespace pos {

// Why the coupons of the cart could not be confirmed before a payment:
// offline, the coupons the store server did not confirm (named one a line),
// or "Error occurred". Close ends it with nothing.
class ProcessCheckOutAlertDialog : public PaymentNoticeDialog {
    Q_OBJECT
public:
    ProcessCheckOutAlertDialog(QWidget* context, const std::string& message);

    // Opens the dialog over the window of `context`; `closed` runs once it is gone.
    static ProcessCheckOutAlertDialog* open(QWidget* context, const std::string& message, std::function<void()> closed);
};

}  // namespace pos
