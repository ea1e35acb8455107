#pragma once

#include <functional>
#include <string>

#include "presentation/pages/check_out/payment/payment_notice_dialog.h"

namespace pos {

// A cash payment that failed, told in its catalog message; Retry closes it and
// leaves the cash dialog below as it was.
class PaymentErrorDialog : public PaymentNoticeDialog {
    Q_OBJECT
public:
    PaymentErrorDialog(QWidget* context, const std::string& message);

    // Opens the dialog over the window of `context`; `closed` runs once it is gone.
    static PaymentErrorDialog* open(QWidget* context, const std::string& message, std::function<void()> closed);
};

}  // namespace pos
