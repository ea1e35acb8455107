#include "design_system_widgets/dialogs/app_dialog_loading.h"

#include <QGridLayout>

#include "design_system_widgets/dialogs/modal_dialog.h"
#include "design_system_widgets/progress_spinner.h"

namespace pos {
namespace {

// The open dialog; the flag of the process is whether it exists and has not ended.
QPointer<ModalDialog>& current() {
    static QPointer<ModalDialog> dialog;
    return dialog;
}

// A panel that is only the spinner, with no white box behind it.
class LoadingDialog : public ModalDialog {
public:
    explicit LoadingDialog(QWidget* context) : ModalDialog(context) {
        setBarrierDismissible(false);
        setBusy(true);
        panel()->hide();
        auto* spinner = new ProgressSpinner(this);
        auto* layout = qobject_cast<QGridLayout*>(this->layout());
        if (layout) layout->addWidget(spinner, 0, 0, Qt::AlignCenter);
    }
};

}  // namespace

void AppDialogLoading::show(QWidget* context) {
    if (isShown()) return;
    auto* dialog = new LoadingDialog(context);
    current() = dialog;
    QPointer<QWidget> scope(context);
    QObject::connect(dialog, &ModalDialog::ended, [scope] {
        // No control of the screen below keeps the focus once the dialog is gone.
        if (!scope) return;
        if (QWidget* focused = scope->window()->focusWidget()) focused->clearFocus();
    });
    dialog->openWith();
}

void AppDialogLoading::hide(QWidget*) {
    ModalDialog* dialog = current();
    if (!dialog || dialog->hasEnded()) return;
    current() = nullptr;
    dialog->finish(std::nullopt);
}

bool AppDialogLoading::isShown() {
    const ModalDialog* dialog = current();
    return dialog && !dialog->hasEnded();
}

ModalDialog* AppDialogLoading::dialog() { return isShown() ? current().data() : nullptr; }

}  // namespace pos
