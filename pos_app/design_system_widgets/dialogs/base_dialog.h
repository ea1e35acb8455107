#pragma once

#include <optional>

#include "design_system_widgets/dialogs/modal_dialog.h"

namespace pos {

class CustomButton;

// A notification: the title ("Notification" unless given), the message and one
// Close button that ends the dialog with `result` (or with none when no result
// was given).
class BaseDialog : public ModalDialog {
    Q_OBJECT
public:
    BaseDialog(QWidget* context, const QString& message, qreal horizontalPadding,
               std::optional<int> result = std::nullopt, const std::optional<QString>& title = std::nullopt);

    CustomButton* closeButton() const { return closeButton_; }

private:
    CustomButton* closeButton_;
};

}  // namespace pos
