#pragma once

#include <QDialog>
#include <QPointer>
#include <map>

#include "presentation/pages/print_invoice/print_dialogs.h"

namespace pos {

// The dialogs as plain Qt dialogs, until the design system's replace them.
class PlainPrintDialogs final : public PrintDialogs {
public:
    void showDialogLoading(QWidget* context, bool isPrinting) override;
    void hideDialog(QWidget* context) override;
    void showErrorDialog(QWidget* context, bool isServer, const std::string& message) override;

    // The error text the server form shows.
    static std::string serverMessage();

private:
    std::map<QWidget*, QPointer<QDialog>> waits_;
};

}  // namespace pos
