#pragma once

#include <QPointer>

class QWidget;

namespace pos {

class ModalDialog;

// The blocking progress dialog: at most one at a time in the process, opened
// and closed by two static operations. It cannot be dismissed by the cashier.
class AppDialogLoading {
public:
    // Opens the dialog over the window of `context` unless one is already shown.
    static void show(QWidget* context);

    // Closes the dialog that `show` opened, and nothing else; does nothing when none is shown.
    static void hide(QWidget* context);

    // True exactly while the dialog that `show` opened is open, however it ends.
    static bool isShown();

    // The open dialog, for tests; null when none.
    static ModalDialog* dialog();
};

}  // namespace pos
