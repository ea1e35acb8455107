/*
 * Shows why the check-out could not go on as a notice with a close button, and reports its closing
 * through an optional callback.
 */
#include "presentation/pages/check_out/payment/process_check_out_alert_dialog.h"

#include "generated/s.h"

namespace pos {

ProcessCheckOutAlertDialog::ProcessCheckOutAlertDialog(QWidget* context, const std::string& message)
    : PaymentNoticeDialog(context, QString::fromStdString(message), QString::fromStdString(S::current().close())) {
    setObjectName(QStringLiteral("ProcessCheckOutAlertDialog"));
}

ProcessCheckOutAlertDialog* ProcessCheckOutAlertDialog::open(QWidget* context, const std::string& message,
                                                             std::function<void()> closed) {
    auto* dialog = new ProcessCheckOutAlertDialog(context, message);
    // The result is dropped; callers do their follow-up work, such as removing coupons, in
    // `closed`, after the alert has ended.
    dialog->openWith([closed = std::move(closed)](ModalDialog::Result) {
        if (closed) closed();
    });
    return dialog;
}

}  // namespace pos
