#pragma once

#include <exception>
#include <memory>
#include <string>

#include "application/background_calls.h"
#include "application/outcome.h"
#include "application/printing/receipt_data.h"
#include "application/printing/receipt_data_source.h"
#include "application/printing/receipt_renderer.h"
#include "domain/dtos/order_dto.h"
#include "domain/repositories/coupon_picture_source.h"
#include "platform/clock.h"
#include "platform/operation_queue.h"
#include "platform/print_server.h"
#include "platform/state_holder.h"

namespace pos {

// How one print ended.
enum class PrintResult {
    noOrder,                // nothing to print, nothing shown
    printed,                // the printer has the job
    printedWithoutCoupons,  // printed, but the issued coupons could not be read (the cashier is told)
    failed,                 // an error dialog says why
};

// Where the print of one receipt is.
struct ReceiptPrintState {
    enum class Step {
        waiting,    // not started
        gathering,  // the stored sale is read back (a wait dialog)
        drawing,    // the pictures are fetched and the PDF drawn
        printing,   // the job goes to the printer (a wait dialog)
        ended,      // `result` says how
    };

    Step step = Step::waiting;
    PrintResult result = PrintResult::noOrder;
    // How the last print ended: the catalog message of one that failed.
    // Every print's end takes the next serial; cleared while the next one
    // runs. A sale that could not be read back is the store server's
    // failure (`storeFailed`), whose dialog has its own texts.
    Outcome outcome;
    bool storeFailed = false;
    // The catalog message told after a receipt printed without the coupons
    // the sale earned; empty otherwise.
    std::string notice;

    bool operator==(const ReceiptPrintState&) const = default;
};

// Prints the receipt of a stored sale: reads the sale back (store worker),
// fetches the coupons' pictures and draws the PDF (print worker), and sends
// it as one job to the default printer, else the first one listed (print
// worker). The screen renders the steps as its dialogs. A failure ends the
// print with its catalog message and never undoes the sale.
class ReceiptPrintCubit : public StateHolder<ReceiptPrintState> {
public:
    struct Services {
        std::shared_ptr<ReceiptDataSource> data;
        std::shared_ptr<PrintServer> printServer;
        std::shared_ptr<CouponPictureSource> pictures;
        std::shared_ptr<const ReceiptRenderer> renderer;
        std::shared_ptr<const Clock> clock;
    };

    // `dataCalls` reach the database, `printCalls` the print worker.
    ReceiptPrintCubit(Services services, BackgroundCalls dataCalls, BackgroundCalls printCalls);

    // The receipt of `order`, printed now. `couponsMissing`: the coupons the
    // sale earns were never issued, and the cashier is told so once it has
    // printed.
    void print(const OrderDto& order, bool couponsMissing);

private:
    using Handle = OperationQueue::Handle;

    void gather(const Handle& op, ReceiptData receipt, bool couponsMissing);
    void draw(const Handle& op, ReceiptData receipt, bool couponsMissing);
    void send(const Handle& op, const std::string& code, std::string pdf, bool couponsMissing);
    void submit(const Handle& op, const std::string& code, const std::string& printer, std::string pdf,
                bool couponsMissing);
    void step(ReceiptPrintState::Step step);
    void ended(PrintResult result, std::string failure = {}, bool storeFailed = false, std::string notice = {});
    void failed(const std::exception_ptr& error);

    Services services_;
    BackgroundCalls dataCalls_;
    BackgroundCalls printCalls_;
    // Last: closed first, so no step comes back into a holder being taken apart.
    OperationQueue operations_;
};

}  // namespace pos
