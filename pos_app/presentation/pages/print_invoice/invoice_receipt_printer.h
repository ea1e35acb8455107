#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "application/printing/receipt_printer.h"

class QWidget;

namespace pos {

class PrintInvoiceManagement;

// The receipt of a paid sale through the receipt printing: the stored order
// is read back, drawn and sent to the printer on the print worker, and its
// dialogs stand over the application's window, so that an error stays open
// above the checkout page once the cash dialog has closed.
//
// The payment waits for it, so it answers within `limit` whatever happens:
// a print still under way then is told as not printed and goes on by itself
// (its own dialogs say how it ended); its late answer is dropped.
class InvoiceReceiptPrinter : public ReceiptPrinter {
public:
    static constexpr std::chrono::milliseconds kDefaultLimit{60'000};

    explicit InvoiceReceiptPrinter(std::shared_ptr<PrintInvoiceManagement> printing,
                                   std::chrono::milliseconds limit = kDefaultLimit);
    ~InvoiceReceiptPrinter() override;

    void printReceipt(const OrderDto& order, bool couponsMissing, std::function<void(bool printed)> done) override;

private:
    // The window the cashier works in; a hidden one of its own when none is shown.
    QWidget* host();

    std::shared_ptr<PrintInvoiceManagement> printing_;
    std::chrono::milliseconds limit_;
    std::unique_ptr<QWidget> fallback_;
};

}  // namespace pos
