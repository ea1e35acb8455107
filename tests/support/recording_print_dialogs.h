#pragma once

#include <string>
#include <vector>

#include "presentation/pages/print_invoice/print_dialogs.h"

namespace pos::test {

// Writes down each dialog opened or closed, in order: "wait: getting data",
// "wait: printing", "hide", "error: server" or "error: <message>".
class RecordingPrintDialogs final : public PrintDialogs {
public:
    void showDialogLoading(QWidget*, bool isPrinting) override {
        events.push_back(isPrinting ? "wait: printing" : "wait: getting data");
        ++waitsOpen;
    }
    void hideDialog(QWidget*) override {
        events.push_back("hide");
        if (waitsOpen > 0) --waitsOpen;
    }
    void showErrorDialog(QWidget*, bool isServer, const std::string& message) override {
        events.push_back(isServer ? "error: server" : "error: " + message);
        ++errorsOpen;
    }

    std::vector<std::string> events;
    int waitsOpen = 0;
    int errorsOpen = 0;
};

}  // namespace pos::test
