#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "application/printing/receipt_data_source.h"
#include "application/printing/receipt_print_cubit.h"
#include "domain/dtos/order_dto.h"
#include "domain/repositories/coupon_picture_source.h"
#include "platform/clock.h"
#include "platform/print_server.h"
#include "platform/store_worker.h"
#include "presentation/pages/print_invoice/print_dialogs.h"

class QWidget;

namespace pos {

struct PrintInvoiceServices {
    std::shared_ptr<ReceiptDataSource> data;
    std::shared_ptr<PrintServer> printServer;
    std::shared_ptr<CouponPictureSource> pictures;
    // The program's workers, kept until it ends.
    std::shared_ptr<StoreWorker> dataWorker;    // the database reads
    std::shared_ptr<SerialWorker> printWorker;  // pictures, the PDF and the print server
    std::shared_ptr<PrintDialogs> dialogs;
    std::shared_ptr<Clock> clock;
};

// Prints the receipt of a stored sale over a screen: each print has its own
// holder (ReceiptPrintCubit), which reads the sale back, draws the PDF and
// sends it as one job to the default printer, else the first one listed, on
// the workers; the screen shows its steps as the print dialogs. A failure is
// shown in an error dialog and never undoes the sale. Each print keeps its
// own receipt, so a reprint that overlaps a sale's print never mixes the two.
class PrintInvoiceManagement {
public:
    explicit PrintInvoiceManagement(PrintInvoiceServices services) : services_(std::move(services)) {}

    // Never throws. `done` runs on the UI thread once the printer has the job
    // or a dialog tells why not; it is dropped with `context`, and so is the
    // rest of the print.
    // `couponsMissing`: the coupons the sale earns were not issued, and the
    // cashier is told so once the print has ended, whichever way.
    void printInvoice(QWidget* context, const std::optional<OrderDto>& order,
                      std::function<void(PrintResult)> done = {}, bool couponsMissing = false) const;

private:
    PrintInvoiceServices services_;
};

}  // namespace pos
