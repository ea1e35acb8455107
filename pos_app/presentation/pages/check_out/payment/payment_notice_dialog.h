#pragma once

#include "design_system_widgets/dialogs/modal_dialog.h"

class QLabel;

namespace pos {

class FocusFilledButton;

// The alert of the payment steps: "Notification" in red over a plain message
// and one button that closes it (with no result).
class PaymentNoticeDialog : public ModalDialog {
    Q_OBJECT
public:
    PaymentNoticeDialog(QWidget* context, const QString& message, const QString& buttonLabel);

    QLabel* title() const { return title_; }
    QLabel* message() const { return message_; }
    FocusFilledButton* button() const { return button_; }

private:
    QLabel* title_;
    QLabel* message_;
    FocusFilledButton* button_;
};

}  // namespace pos
