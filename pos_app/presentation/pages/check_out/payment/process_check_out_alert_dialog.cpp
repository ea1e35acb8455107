#include "presentation/pages/check_out/payment/process_check_out_alert_dialog.h"

#include "application/sale/check_out_failure_message.h"
#include "generated/s.h"

namespace pos {

ProcessCheckOutAlertDialog::ProcessCheckOutAlertDialog(QWidget* context, const std::exception_ptr& failure)
    : PaymentNoticeDialog(context, QString::fromStdString(couponCheckFailureMessage(failure)),
                          QString::fromStdString(S::current().close())) {
    setObjectName(QStringLiteral("ProcessCheckOutAlertDialog"));
}

ProcessCheckOutAlertDialog* ProcessCheckOutAlertDialog::open(QWidget* context, const std::exception_ptr& failure,
                                                             std::function<void()> closed) {
    auto* dialog = new ProcessCheckOutAlertDialog(context, failure);
    dialog->openWith([closed = std::move(closed)](ModalDialog::Result) {
        if (closed) closed();
    });
    return dialog;
}

}  // namespace pos
