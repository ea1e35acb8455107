#include "presentation/pages/check_out/payment/payment_error_dialog.h"

#include "application/sale/check_out_failure_message.h"
#include "generated/s.h"

namespace pos {

PaymentErrorDialog::PaymentErrorDialog(QWidget* context, const std::exception_ptr& failure)
    : PaymentNoticeDialog(context, QString::fromStdString(paymentFailureMessage(failure)),
                          QString::fromStdString(S::current().retry())) {
    setObjectName(QStringLiteral("PaymentErrorDialog"));
}

PaymentErrorDialog* PaymentErrorDialog::open(QWidget* context, const std::exception_ptr& failure,
                                             std::function<void()> closed) {
    auto* dialog = new PaymentErrorDialog(context, failure);
    dialog->openWith([closed = std::move(closed)](ModalDialog::Result) {
        if (closed) closed();
    });
    return dialog;
}

}  // namespace pos
