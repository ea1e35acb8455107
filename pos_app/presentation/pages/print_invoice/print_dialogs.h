#pragma once

#include <string>

class QWidget;

namespace pos {

// The dialogs around printing a receipt. Each is opened without waiting for
// it: the printing goes on (or ends) while the dialog stays.
class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // A modal wait dialog over `context`: `printing_invoice` when printing,
    // else `getting_data`.
    virtual void showDialogLoading(QWidget* context, bool isPrinting) = 0;
    // Removes the wait dialog over `context`, when there is one.
    virtual void hideDialog(QWidget* context) = 0;
    // An error dialog with `message`; the server form shows
    // `print_invoice_fail` and `err_com_007` instead.
    virtual void showErrorDialog(QWidget* context, bool isServer, const std::string& message) = 0;
};

}  // namespace pos
