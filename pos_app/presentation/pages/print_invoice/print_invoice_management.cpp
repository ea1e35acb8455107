#include "presentation/pages/print_invoice/print_invoice_management.h"

#include <QByteArray>
#include <QWidget>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "application/printing/printer_choice.h"
#include "application/printing/receipt_data.h"
#include "application/printing/receipt_lines.h"
#include "domain/core/failure_kind.h"
#include "generated/s.h"
#include "platform/debug_log.h"
#include "presentation/pages/print_invoice/print_invoice_generator.h"
#include "utils/qt_dispatcher.h"

namespace pos {
namespace {

// One print, from the reads to the printer. It owns its receipt; the steps
// hand it along from worker to UI thread and back.
struct PrintRun : std::enable_shared_from_this<PrintRun> {
    PrintInvoiceServices services;  // the workers left out: see below
    // Not owned: a print ends on a worker's thread, where dropping the last
    // owner of that worker would have it wait for itself.
    StoreWorker* dataWorker = nullptr;
    SerialWorker* printWorker = nullptr;
    QWidget* context = nullptr;
    std::shared_ptr<Dispatcher> dispatcher;
    std::function<void(PrintResult)> done;
    ReceiptData receipt;
    bool couponsMissing = false;
    // The sale's coupons were never issued (not only unreadable).
    bool neverIssued = false;

    void finish(PrintResult result) const {
        if (done) done(result);
    }

    void fail(bool isServer, const std::string& message) const {
        services.dialogs->showErrorDialog(context, isServer, message);
        finish(PrintResult::failed);
    }

    struct Gathered {
        std::vector<ReceiptLine> lines;
        StoreDto store;
        std::vector<CouponDto> coupons;
        bool couponsMissing = false;
    };

    void gather() {
        services.dialogs->showDialogLoading(context, false);
        const std::string uuid = receipt.order.uuidRM.value_or("");
        const int64_t storeId = receipt.order.storeId();
        auto self = shared_from_this();
        dataWorker->submit(
            [data = services.data, uuid, storeId] {
                Gathered gathered;
                gathered.lines = ReceiptLines::group(data->getListCartItemByOrderId(uuid));
                gathered.store = data->getCurrentById(storeId);
                try {
                    gathered.coupons = data->getCouponsReceivedByOrder(uuid);
                } catch (const std::exception& e) {
                    debugLog()->error("the coupons issued for order {} cannot be read: {}", uuid, e.what());
                    gathered.couponsMissing = true;
                }
                return gathered;
            },
            dispatcher,
            [self](Gathered gathered) {
                self->services.dialogs->hideDialog(self->context);
                if (gathered.lines.empty()) {
                    debugLog()->error("err: order {} has no product line", self->receipt.order.uuidRM.value_or(""));
                    self->fail(true, {});
                    return;
                }
                self->receipt.lines = std::move(gathered.lines);
                self->receipt.store = std::move(gathered.store);
                self->receipt.issuedCoupons = std::move(gathered.coupons);
                self->couponsMissing = self->neverIssued || gathered.couponsMissing;
                self->draw();
            },
            [self](std::exception_ptr error) {
                debugLog()->error("err: {}", describeFailure(error));
                self->services.dialogs->hideDialog(self->context);
                self->fail(true, {});
            });
    }

    void draw() {
        auto self = shared_from_this();
        printWorker->submit(
            [pictures = services.pictures, receipt = receipt]() mutable {
                receipt.couponPictures = pictures->fetchAll(receipt.issuedCoupons);
                return PrintInvoiceGenerator::generatePdf(receipt);
            },
            dispatcher,
            [self](QByteArray pdf) {
                if (pdf.isEmpty()) {
                    self->fail(false, S::current().error_create_pdf());
                    return;
                }
                self->send(std::move(pdf));
            },
            [self](std::exception_ptr error) {
                debugLog()->error("the receipt cannot be drawn: {}", describeFailure(error));
                self->fail(false, S::current().error_create_pdf());
            });
    }

    void send(QByteArray pdf) {
        auto self = shared_from_this();
        printWorker->submit([server = services.printServer] { return server->listDestinations(); }, dispatcher,
                            [self, pdf = std::move(pdf)](const std::vector<PrintDestination>& printers) {
                                const auto printer = PrinterChoice::choose(printers);
                                if (!printer) {
                                    self->fail(false, S::current().not_found_printer());
                                    return;
                                }
                                self->services.dialogs->showDialogLoading(self->context, true);
                                self->submit(printer->name, pdf);
                            },
                            [self](std::exception_ptr error) {
                                debugLog()->error("the printers cannot be listed: {}", describeFailure(error));
                                self->fail(false, S::current().cannot_check_printer());
                            });
    }

    void submit(const std::string& printer, const QByteArray& pdf) {
        auto self = shared_from_this();
        printWorker->submit(
            [server = services.printServer, printer, bytes = pdf.toStdString()] {
                return server->submitPdf(printer, "Document", bytes);
            },
            dispatcher,
            [self, printer](int job) {
                self->services.dialogs->hideDialog(self->context);
                debugLog()->info("receipt of order {} sent to {} as job {}", self->receipt.order.codeRM.value_or(""),
                                 printer, job);
                if (self->couponsMissing) {
                    self->services.dialogs->showErrorDialog(self->context, false,
                                                            S::current().print_invoice_coupons_missing());
                    self->finish(PrintResult::printedWithoutCoupons);
                } else {
                    self->finish(PrintResult::printed);
                }
            },
            [self](std::exception_ptr error) {
                debugLog()->error("the receipt cannot be printed: {}", describeFailure(error));
                self->services.dialogs->hideDialog(self->context);
                bool refused = false;
                onFailureOf<PrintServerError>(
                    error, [&](const PrintServerError& e) { refused = e.kind() == PrintServerError::Kind::refused; });
                self->fail(false, refused ? S::current().print_invoice_fail() : S::current().print_invoice_error());
            });
    }
};

}  // namespace

void PrintInvoiceManagement::printInvoice(QWidget* context, const std::optional<OrderDto>& order,
                                          std::function<void(PrintResult)> done, bool couponsMissing) const {
    if (!order) {
        if (done) done(PrintResult::noOrder);
        return;
    }
    auto run = std::make_shared<PrintRun>();
    run->services = services_;
    run->services.dataWorker.reset();
    run->services.printWorker.reset();
    run->dataWorker = services_.dataWorker.get();
    run->printWorker = services_.printWorker.get();
    run->context = context;
    run->dispatcher = std::make_shared<QtDispatcher>(context);
    run->done = std::move(done);
    run->receipt.order = *order;
    run->neverIssued = couponsMissing;
    run->receipt.printedAt = DateTime::fromTimePoint(services_.clock->now());
    run->gather();
}

}  // namespace pos
