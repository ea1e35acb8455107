#include "presentation/pages/print_invoice/invoice_receipt_printer.h"

#include <utility>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "platform/debug_log.h"
#include "presentation/pages/print_invoice/print_invoice_management.h"

namespace pos {

InvoiceReceiptPrinter::InvoiceReceiptPrinter(std::shared_ptr<PrintInvoiceManagement> printing,
                                             std::chrono::milliseconds limit)
    : printing_(std::move(printing)), limit_(limit) {}

InvoiceReceiptPrinter::~InvoiceReceiptPrinter() = default;

QWidget* InvoiceReceiptPrinter::host() {
    // The window below the dialogs: an error box of an earlier print, itself a
    // window, may be the active one and close while this print runs.
    QWidget* window = QApplication::activeWindow();
    while (window && window->parentWidget()) window = window->parentWidget()->window();
    if (window) return window;
    for (QWidget* candidate : QApplication::topLevelWidgets()) {
        if (candidate->isVisible() && !candidate->parentWidget() && !candidate->isModal()) return candidate;
    }
    if (!fallback_) fallback_ = std::make_unique<QWidget>();
    return fallback_.get();
}

void InvoiceReceiptPrinter::printReceipt(const OrderDto& order, bool couponsMissing,
                                         std::function<void(bool printed)> done) {
    // One answer per print: the printer's or the time limit's, whichever comes first.
    auto answer = std::make_shared<std::function<void(bool)>>(std::move(done));
    const std::string code = order.codeRM.value_or("");
    QTimer::singleShot(limit_, qApp, [answer, code] {
        if (!*answer) return;
        debugLog()->error("order {}: the receipt did not reach the printer in time", code);
        auto late = std::exchange(*answer, nullptr);
        late(false);
    });
    printing_->printInvoice(
        host(), order,
        [answer](PrintResult result) {
            if (!*answer) return;
            auto now = std::exchange(*answer, nullptr);
            now(result == PrintResult::printed || result == PrintResult::printedWithoutCoupons);
        },
        couponsMissing);
}

}  // namespace pos
