/*
 * Shows a payment failure as a notice whose button is labelled for a retry, and reports its
 * closing through an optional callback.
 */
#include "presentation/pages/check_out/payment/payment_error_dialog.h"

#include "generated/s.h"

namespace pos {

PaymentErrorDialog::PaymentErrorDialog(QWidget* context, const std::string& message)
    : PaymentNoticeDialog(context, QString::fromStdString(message), QString::fromStdString(S::current().retry())) {
    setObjectName(QStringLiteral("PaymentErrorDialog"));
}

PaymentErrorDialog* PaymentErrorDialog::open(QWidget* context, const std::string& message,
                                             std::function<void()> closed) {
    auto* dialog = new PaymentErrorDialog(context, message);
    // The result is ignored, so every way of closing counts the same; the callback may be empty,
    // as the cash dialog passes it.
    dialog->openWith([closed = std::move(closed)](ModalDialog::Result) {
        if (closed) closed();
    });
    return dialog;
}

}  // namespace pos
