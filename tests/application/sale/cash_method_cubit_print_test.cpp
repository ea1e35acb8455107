/*
 * Drives a cash payment from the cashier's press to the printed receipt and checks what is left
 * behind in the database, at the fake store server, at the printer and in the dialogs shown. The
 * fixture builds the cubit with real services and an adapter that forwards its receipt requests to
 * the invoice printing. Work finishes later through the Qt event loop, so a test presses pay,
 * waits for loading to end and only then reads the state.
 */
#include "application/sale/cash_method_cubit.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include "application/sale/check_out_failure_message.h"
#include "application/sale/sale_db_fixture.h"
#include "platform/cups_print_server.h"
#include "platform/network_worker.h"
#include "platform/store_worker.h"
#include "presentation/pages/print_invoice/print_invoice_management.h"
#include "support/pdf_tools.h"
#include "support/print_invoice_fakes.h"
#include "support/private_print_server.h"
#include "support/recording_print_dialogs.h"
#include "utils/qt_dispatcher.h"

namespace pos {
namespace {

const std::string kRice = "4909876543210";

// The receipt printing as the cash dialog hands it to its holder.
class PrintingReceipts : public ReceiptPrinter {
public:
    PrintingReceipts(PrintInvoiceServices services, QWidget* context)
        : printing_(std::move(services)), context_(context) {}
    // The cubit only needs a yes or no, so the print result is narrowed to a bool here. A receipt
    // printed without its coupons still counts as printed; every other result reports false.
    void printReceipt(const OrderDto& order, bool couponsMissing, std::function<void(bool printed)> done) override {
        printing_.printInvoice(
            context_, order,
            [done = std::move(done)](PrintResult result) {
                done(result == PrintResult::printed || result == PrintResult::printedWithoutCoupons);
            },
            couponsMissing);
    }

private:
    PrintInvoiceManagement printing_;
    // Borrowed, not owned: the widget must outlive this object.
    QWidget* context_;
};

// A cash payment over a store's database, a fake store server and the
// private print server with one receipt queue; results come back through
// the Qt event loop, as on the dialog.
class CashPaymentReceiptTest : public test::SaleDbTest {
protected:
    void SetUp() override {
        SaleDbTest::SetUp();
        product(102, kRice, 10000);
        service<PosService>().addUserInfo({.userId = 5});
        service<ActivityLogsService>().update(posRow.idRM, 1, 5);
        // The queue points at the raw listener, so a printed receipt arrives there as a job the
        // test can read.
        printServer.addQueue({"Receipt", printer.uri()});
        printServer.setDefault("Receipt");
        auto receipts = std::make_shared<PrintingReceipts>(
            PrintInvoiceServices{registry.getShared<ReceiptDataSource>(),
                                 std::make_shared<CupsPrintServer>(printServer.options()),
                                 std::make_shared<test::FakePictures>(), std::make_shared<StoreWorker>(),
                                 std::make_shared<StoreWorker>(), dialogs, clock},
            &screen);
        cubit = std::make_unique<CashMethodCubit>(
            cartOf({row(kRice)}),
            CashMethodCubit::Services{registry.getShared<LocalPaymentMethodRepository>(),
                                      registry.getShared<CouponProcessCheckOutService>(),
                                      registry.getShared<ConnectionCheck>(), registry.getShared<CheckOutService>(),
                                      registry.getShared<StoreService>(), receipts},
            BackgroundCalls(worker, std::make_shared<QtDispatcher>(&screen)),
            BackgroundCalls(network, std::make_shared<QtDispatcher>(&screen)));
        cubit->init();
        // The payment method arrives after init() has returned, so the wait keeps a test from
        // paying before it is there.
        waitFor([this] { return cubit->state().paymentMethod != nullptr; });
    }

    // Runs the event loop until `done` holds; a long wait fails the test.
    void waitFor(const std::function<bool()>& done) {
        QEventLoop loop;
        QTimer tick;
        // Polls every 5 ms. The lambda holds `done` and `loop` by reference, which works because
        // the timer is declared after the loop and so is destroyed first.
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            if (done()) loop.quit();
        });
        tick.start(5);
        // With the loop as its context, the 30-second timeout is dropped when the loop is
        // destroyed and cannot fire into a later wait.
        QTimer::singleShot(30'000, &loop, &QEventLoop::quit);
        // A condition that already holds skips the loop. Otherwise the loop ends on success or on
        // timeout, so the condition is checked once more below to tell the two apart.
        if (!done()) loop.exec();
        ASSERT_TRUE(done()) << "nothing came back in time";
    }
    void pay() { cubit->processPayByCash(cashier(), member()); }
    void waitForTheEnd() {
        // Returns at once if nothing is loading, so a press that starts no work does not hang the
        // test.
        waitFor([this] { return !cubit->state().isLoading; });
    }

    // Declared before the cubit because members are destroyed in reverse order: the dispatchers
    // and the receipt adapter keep a raw pointer to this widget.
    QWidget screen;
    std::shared_ptr<StoreWorker> worker = std::make_shared<StoreWorker>();
    std::shared_ptr<NetworkWorker> network = std::make_shared<NetworkWorker>();
    test::PrivatePrintServer printServer;
    test::RawListener printer;
    std::shared_ptr<test::RecordingPrintDialogs> dialogs = std::make_shared<test::RecordingPrintDialogs>();
    std::unique_ptr<CashMethodCubit> cubit;
};

// The store server refuses to issue the coupons the sale earns (500): one
// press still stores the sale linked to the activity log and prints its
// receipt once, and the printing tells the cashier the coupons are missing.
TEST_F(CashPaymentReceiptTest, AFailedIssueHoldsBackNeitherTheLinkNorTheReceiptWhichSaysTheCouponsAreMissing) {
    // Set before the press, so that the coupon request made during the payment meets the 500.
    server.answer(500, "", R"({"error":"down"})");
    cubit->receivedCashChanged("11,000");
    pay();
    waitForTheEnd();
    EXPECT_TRUE(cubit->state().finished) << "the dialog closes as paid";
    EXPECT_FALSE(cubit->state().outcome.failed());
    EXPECT_EQ(server.issues(), 1u);
    EXPECT_EQ(count("orders"), 1);
    EXPECT_EQ(count("activity_log_order_links"), 1);

    const auto job = printer.waitForJob();
    // Must stop the test here, since the job is dereferenced next.
    ASSERT_TRUE(job.has_value()) << "no receipt reached the printer";
    // Finding the order's own code in the PDF text ties the printed page to this sale.
    EXPECT_NE(test::PdfTools(*job).text().find(cubit->state().order->codeRM.value_or("?")), std::string::npos);
    EXPECT_EQ(printer.jobsSoFar(), 1u);
    ASSERT_FALSE(dialogs->events.empty());
    EXPECT_EQ(dialogs->events.back(), "error: " + S::current().print_invoice_coupons_missing());

    // A second press on the finished payment must change nothing: coupon requests, orders and
    // print jobs all stay at one.
    pay();
    waitForTheEnd();
    EXPECT_EQ(server.issues(), 1u) << "never asked twice";
    EXPECT_EQ(count("orders"), 1);
    EXPECT_EQ(printer.jobsSoFar(), 1u);
}

TEST_F(CashPaymentReceiptTest, AReceiptThatCannotPrintIsToldAndTheSaleStaysStoredAndPaid) {
    // SetUp has already added the queue and built the cubit, so the printer disappears between
    // opening the payment and paying.
    printServer.removeAllQueues();
    cubit->receivedCashChanged("11,000");
    pay();
    waitForTheEnd();
    EXPECT_TRUE(cubit->state().finished) << "the dialog closes as paid";
    EXPECT_EQ(count("orders"), 1);
    EXPECT_EQ(count("activity_log_order_links"), 1);
    EXPECT_EQ(dialogs->events.back(), "error: " + S::current().not_found_printer());
}

}  // namespace
}  // namespace pos
