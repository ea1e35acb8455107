#pragma once

#include <functional>
#include <optional>

#include "design_system_widgets/dialogs/modal_dialog.h"

namespace pos {

class DialogButtonRow;

// A question with a return button, which ends the dialog with no result, and a
// confirm button, which runs `onConfirm` and leaves closing to it.
class ConfirmDialog : public ModalDialog {
    Q_OBJECT
public:
    struct Params {
        QString message;
        std::function<void()> onConfirm;
        std::optional<QString> returnLabel;   // default: the catalog's "Return"
        std::optional<QString> confirmLabel;  // default: the catalog's "Continue"
    };

    ConfirmDialog(QWidget* context, Params params);

    DialogButtonRow* buttons() const { return buttons_; }

private:
    DialogButtonRow* buttons_;
};

}  // namespace pos
