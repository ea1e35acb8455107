#pragma once

#include <functional>

#include "design_system_widgets/dialogs/modal_dialog.h"

namespace pos {

class DialogButtonRow;

// A titled dialog around the caller's content, with "Return" and "Continue";
// neither button closes it by itself.
class CustomDialog : public ModalDialog {
    Q_OBJECT
public:
    CustomDialog(QWidget* context, const QString& title, QWidget* content, std::function<void()> onReturn,
                 std::function<void()> onContinue);

    QWidget* content() const { return content_; }
    QWidget* body() const { return body_; }
    DialogButtonRow* buttons() const { return buttons_; }

private:
    QWidget* content_;
    QWidget* body_;
    DialogButtonRow* buttons_;
};

}  // namespace pos
