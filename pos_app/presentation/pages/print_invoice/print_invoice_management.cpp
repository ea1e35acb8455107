#include "presentation/pages/print_invoice/print_invoice_management.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/subscription.h"
#include "presentation/pages/print_invoice/print_invoice_generator.h"
#include "utils/qt_background_calls.h"

namespace pos {
namespace {

class PdfReceiptRenderer final : public ReceiptRenderer {
public:
    std::string pdf(const ReceiptData& receipt) const override {
        return PrintInvoiceGenerator::generatePdf(receipt).toStdString();
    }
};

// One print over `context`: its holder prints, and its steps are shown as
// the print dialogs. The steps come back through `context`, so once it has
// gone nothing more of the print happens. The view goes once the print has
// ended or `context` has gone. It is the application's child, never
// `context`'s, so that a `done` that closes `context` does not take it apart
// while it tells.
class ReceiptPrintView final : public QObject {
public:
    ReceiptPrintView(QWidget* context, const PrintInvoiceServices& services, std::function<void(PrintResult)> done)
        : QObject(QCoreApplication::instance()),
          context_(context),
          dialogs_(services.dialogs),
          done_(std::move(done)),
          cubit_(ReceiptPrintCubit::Services{services.data, services.printServer, services.pictures,
                                             std::make_shared<PdfReceiptRenderer>(), services.clock},
                 qtCallsOn(services.dataWorker, context), qtCallsOn(services.printWorker, context)) {
        connect(context, &QObject::destroyed, this, &QObject::deleteLater);
        listening_ = cubit_.listen([this](const ReceiptPrintState& state) { render(state); });
    }
    ~ReceiptPrintView() override { listening_.cancel(); }
    ReceiptPrintView(const ReceiptPrintView&) = delete;
    ReceiptPrintView& operator=(const ReceiptPrintView&) = delete;

    void print(const OrderDto& order, bool couponsMissing) { cubit_.print(order, couponsMissing); }

private:
    static bool waits(ReceiptPrintState::Step step) {
        return step == ReceiptPrintState::Step::gathering || step == ReceiptPrintState::Step::printing;
    }

    void render(const ReceiptPrintState& state) {
        const ReceiptPrintState::Step previous = std::exchange(shown_, state.step);
        const uint64_t ended = std::exchange(shownOutcome_, state.outcome.serial);
        if (!context_) return;
        if (previous != state.step) {
            if (waits(previous)) dialogs_->hideDialog(context_);
            if (waits(state.step)) {
                dialogs_->showDialogLoading(context_, state.step == ReceiptPrintState::Step::printing);
            }
        }
        if (state.outcome.serial == ended) return;
        if (state.outcome.failed()) {
            // The store's form says it in its own texts.
            dialogs_->showErrorDialog(context_, state.storeFailed,
                                      state.storeFailed ? std::string() : state.outcome.failure);
        } else if (!state.notice.empty()) {
            dialogs_->showErrorDialog(context_, false, state.notice);
        }
        const PrintResult result = state.result;
        auto done = std::move(done_);
        deleteLater();
        if (done) done(result);
    }

    QPointer<QWidget> context_;
    std::shared_ptr<PrintDialogs> dialogs_;
    std::function<void(PrintResult)> done_;
    ReceiptPrintState::Step shown_ = ReceiptPrintState::Step::waiting;
    // The serial of the print's end once told.
    uint64_t shownOutcome_ = 0;
    ReceiptPrintCubit cubit_;
    Subscription listening_;
};

}  // namespace

void PrintInvoiceManagement::printInvoice(QWidget* context, const std::optional<OrderDto>& order,
                                          std::function<void(PrintResult)> done, bool couponsMissing) const {
    if (!order) {
        if (done) done(PrintResult::noOrder);
        return;
    }
    auto* view = new ReceiptPrintView(context, services_, std::move(done));
    view->print(*order, couponsMissing);
}

}  // namespace pos
