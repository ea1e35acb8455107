/*
 * Prints a receipt as a chain of steps: read the sale, draw the PDF, choose a printer, submit the
 * job. Each step hands its work to one of two call runners, and its continuation starts the next,
 * passing the receipt or PDF along so that the object holds no data of a single print. A failed
 * step ends the operation with an error carrying the cashier's message, which `failed` turns into
 * the final state. Unreadable coupons do not stop the print; they travel along as a flag that
 * changes the result.
 */
#include "application/printing/receipt_print_cubit.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "application/failure_message.h"
#include "application/printing/printer_choice.h"
#include "application/printing/receipt_lines.h"
#include "domain/core/failure_kind.h"
#include "generated/s.h"
#include "platform/debug_log.h"

namespace pos {
namespace {

// A step of the print that failed, with what the cashier reads of it.
class PrintStepFailed : public std::runtime_error {
public:
    PrintStepFailed(const std::string& message, bool storeFailure)
        : std::runtime_error(message), storeFailed(storeFailure) {}
    // True when the sale could not be read back or had no product line; failures in drawing or
    // printing leave it false.
    bool storeFailed;
};

// Packs the failure without throwing it, as the callbacks hand it to op.fail as a value.
std::exception_ptr stepFailed(const std::string& message, bool storeFailed = false) {
    return std::make_exception_ptr(PrintStepFailed(message, storeFailed));
}

}  // namespace

ReceiptPrintCubit::ReceiptPrintCubit(Services services, BackgroundCalls dataCalls, BackgroundCalls printCalls)
    : StateHolder(ReceiptPrintState{}),
      services_(std::move(services)),
      dataCalls_(std::move(dataCalls)),
      printCalls_(std::move(printCalls)) {}

// The clock is read here and not inside the operation, so the receipt carries the time the print
// was asked for even if the operation starts later. `couponsMissing` lets a caller that already
// knows of missing coupons have that reported at the end.
void ReceiptPrintCubit::print(const OrderDto& order, bool couponsMissing) {
    ReceiptData receipt;
    receipt.order = order;
    receipt.printedAt = DateTime::fromTimePoint(services_.clock->now());
    operations_.enqueue(
        "printReceipt",
        [this, receipt = std::move(receipt), couponsMissing](const Handle& op) mutable {
            gather(op, std::move(receipt), couponsMissing);
        },
        [this](std::exception_ptr error) { failed(error); });
}

// Reads the cart rows, the store and the issued coupons in one call. A failure of the first two
// ends the print, while a failure of the coupons only raises the flag.
void ReceiptPrintCubit::gather(const Handle& op, ReceiptData receipt, bool couponsMissing) {
    struct Gathered {
        std::vector<ReceiptLine> lines;
        StoreDto store;
        std::vector<CouponDto> coupons;
        bool couponsMissing = false;
    };
    step(ReceiptPrintState::Step::gathering);
    const std::string uuid = receipt.order.uuidRM.value_or("");
    // Read before the receipt moves into the step below.
    const auto storeId = receipt.order.storeId();
    dataCalls_.run(
        [data = services_.data, uuid, storeId] {
            Gathered gathered;
            gathered.lines = ReceiptLines::group(data->getListCartItemByOrderId(uuid));
            gathered.store = data->getCurrentById(storeId);
            // The coupons have their own try block, so that their failure does not reach the error
            // callback below, which would end the print.
            try {
                gathered.coupons = data->getCouponsReceivedByOrder(uuid);
            } catch (const std::exception& e) {
                debugLog()->error("the coupons issued for order {} cannot be read: {}", uuid, e.what());
                gathered.couponsMissing = true;
            }
            return gathered;
        },
        op.step([this, op, receipt = std::move(receipt), couponsMissing](Gathered gathered) mutable {
            // A sale with no rows, or with coupon rows only, groups into no lines. It is treated
            // like a sale that could not be read.
            if (gathered.lines.empty()) {
                debugLog()->error("order {} has no product line", receipt.order.uuidRM.value_or(""));
                op.fail(stepFailed(S::current().err_com_007(), true));
                return;
            }
            receipt.lines = std::move(gathered.lines);
            receipt.store = std::move(gathered.store);
            receipt.issuedCoupons = std::move(gathered.coupons);
            // Either source is enough: what the caller reported or what the read just found.
            draw(op, std::move(receipt), couponsMissing || gathered.couponsMissing);
        }),
        [op](std::exception_ptr error) {
            debugLog()->error("the sale cannot be read back: {}", describeFailure(error));
            op.fail(stepFailed(S::current().err_com_007(), true));
        });
}

// Fetches the coupon pictures and renders the PDF in one call. An exception and an empty PDF both
// end with the same message for the cashier.
void ReceiptPrintCubit::draw(const Handle& op, ReceiptData receipt, bool couponsMissing) {
    step(ReceiptPrintState::Step::drawing);
    // Copied before the receipt moves into the work below; from here on only the code is needed,
    // for the log.
    const std::string code = receipt.order.codeRM.value_or("");
    printCalls_.run(
        [s = services_, receipt = std::move(receipt)]() mutable {
            // Must come before rendering, as the renderer gets the receipt as it stands at that
            // moment.
            receipt.couponPictures = s.pictures->fetchAll(receipt.issuedCoupons);
            return s.renderer->pdf(receipt);
        },
        op.step([this, op, code, couponsMissing](std::string pdf) {
            if (pdf.empty()) {
                op.fail(stepFailed(S::current().error_create_pdf()));
                return;
            }
            send(op, code, std::move(pdf), couponsMissing);
        }),
        [op](std::exception_ptr error) {
            debugLog()->error("the receipt cannot be drawn: {}", describeFailure(error));
            op.fail(stepFailed(S::current().error_create_pdf()));
        });
}

// Emits no step of its own, so the state stays at drawing while the printers are listed. They are
// listed for each print, so a changed default counts from the next receipt on.
void ReceiptPrintCubit::send(const Handle& op, const std::string& code, std::string pdf, bool couponsMissing) {
    printCalls_.run([server = services_.printServer] { return server->listDestinations(); },
                    op.step([this, op, code, pdf = std::move(pdf),
                             couponsMissing](const std::vector<PrintDestination>& printers) mutable {
                        const auto printer = PrinterChoice::choose(printers);
                        // The list was read but is empty, which the cashier sees as a different
                        // message from a list that could not be read.
                        if (!printer) {
                            op.fail(stepFailed(S::current().not_found_printer()));
                            return;
                        }
                        submit(op, code, printer->name, std::move(pdf), couponsMissing);
                    }),
                    [op](std::exception_ptr error) {
                        debugLog()->error("the printers cannot be listed: {}", describeFailure(error));
                        op.fail(stepFailed(S::current().cannot_check_printer()));
                    });
}

// Submits the PDF and ends the operation. Success here means that the server took the job and gave
// it an id; the job's later state is not followed.
void ReceiptPrintCubit::submit(const Handle& op, const std::string& code, const std::string& printer, std::string pdf,
                               bool couponsMissing) {
    step(ReceiptPrintState::Step::printing);
    printCalls_.run(
        [server = services_.printServer, printer, pdf = std::move(pdf)] {
            return server->submitPdf(printer, "Document", pdf);
        },
        op.finish([this, code, printer, couponsMissing](int job) {
            debugLog()->info("receipt of order {} sent to {} as job {}", code, printer, job);
            if (couponsMissing) {
                // The receipt did go out, so the failure text stays empty and the missing coupons
                // are told through the notice.
                ended(PrintResult::printedWithoutCoupons, {}, false, S::current().print_invoice_coupons_missing());
            } else {
                ended(PrintResult::printed);
            }
        }),
        [op](std::exception_ptr error) {
            debugLog()->error("the receipt cannot be printed: {}", describeFailure(error));
            // Stays false for an error of another type, so only a refusal by the server gets
            // print_invoice_fail; a timeout, for instance, gets print_invoice_error.
            bool refused = false;
            onFailureOf<PrintServerError>(
                error, [&](const PrintServerError& e) { refused = e.kind() == PrintServerError::Kind::refused; });
            op.fail(stepFailed(refused ? S::current().print_invoice_fail() : S::current().print_invoice_error()));
        });
}

// Starts from a fresh state, so the result, notice and store flag of an earlier print fall back to
// their defaults. Only the outcome is carried over, in its cleared form.
void ReceiptPrintCubit::step(ReceiptPrintState::Step step) {
    ReceiptPrintState next;
    next.step = step;
    next.outcome = state().outcome.cleared();
    emit(std::move(next));
}

// The one place that emits a final state, for success and failure alike. The new outcome is
// derived from the current one, so it must be built before the emit replaces that state.
void ReceiptPrintCubit::ended(PrintResult result, std::string failure, bool storeFailed, std::string notice) {
    ReceiptPrintState next;
    next.step = ReceiptPrintState::Step::ended;
    next.result = result;
    next.outcome = state().outcome.next(std::move(failure));
    next.storeFailed = storeFailed;
    next.notice = std::move(notice);
    emit(std::move(next));
}

// Receives whatever error ended the operation. A PrintStepFailed brings its own message and store
// flag; for anything else the message is derived from the error, and the details are logged here.
void ReceiptPrintCubit::failed(const std::exception_ptr& error) {
    std::string message;
    bool storeFailed = false;
    const bool known = onFailureOf<PrintStepFailed>(error, [&](const PrintStepFailed& step) {
        message = step.what();
        storeFailed = step.storeFailed;
    });
    if (!known) {
        debugLog()->error("printReceipt: {}", describeFailure(error));
        message = failureMessage(error);
    }
    ended(PrintResult::failed, std::move(message), storeFailed);
}

}  // namespace pos
