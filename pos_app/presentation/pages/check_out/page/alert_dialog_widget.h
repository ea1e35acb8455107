#pragma once

#include "design_system_widgets/dialogs/modal_dialog.h"

class QLabel;

namespace pos {

class CustomButton;

// The checkout page's failure dialog: a teal title band with "Notification",
// the failure's message and one Close button.
class AlertDialogWidget : public ModalDialog {
    Q_OBJECT
public:
    static constexpr QRgb kTitleColor = 0xFF4FAAAF;
    static constexpr int kTitleHeight = 64;

    AlertDialogWidget(QWidget* context, const QString& message);

    QString message() const;
    CustomButton* closeButton() const { return closeButton_; }

private:
    QLabel* message_;
    CustomButton* closeButton_;
};

}  // namespace pos
