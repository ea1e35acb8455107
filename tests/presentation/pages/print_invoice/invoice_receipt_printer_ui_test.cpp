/*
 * Prints a fixture sale through InvoiceReceiptPrinter and counts the answers its callback gets:
 * true once the job is printed, false when the time limit passes or no printer exists. The fixture
 * joins the print management to fake data, a fake server and two workers, and the tests keep the
 * Qt loop turning until an answer comes. One test holds the data query back so that the limit
 * passes first, and that query has to be released before the workers can end.
 */
#include "presentation/pages/print_invoice/invoice_receipt_printer.h"

#include <atomic>
#include <future>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <QTest>
#include <QWidget>

#include "generated/s.h"
#include "presentation/pages/print_invoice/print_invoice_management.h"
#include "support/fake_print_server.h"
#include "support/manual_clock.h"
#include "support/patience.h"
#include "support/print_invoice_fakes.h"
#include "support/receipt_fixture.h"
#include "support/recording_print_dialogs.h"

namespace pos {
namespace {

// A sale's rows that come back only once the test lets them: the database
// stalled under a print.
class StalledReceiptData final : public ReceiptDataSource {
public:
    explicit StalledReceiptData(std::shared_ptr<test::FakeReceiptData> data) : data_(std::move(data)) {}
    Cart getListCartItemByOrderId(const std::string& uuid) override {
        // Blocks the calling thread until release() is called. The shared future stays ready
        // afterwards, so later calls pass straight through; the other two queries never wait.
        released_.wait();
        return data_->getListCartItemByOrderId(uuid);
    }
    std::vector<CouponDto> getCouponsReceivedByOrder(const std::string& uuid) override {
        return data_->getCouponsReceivedByOrder(uuid);
    }
    StoreDto getCurrentById(int64_t id) override { return data_->getCurrentById(id); }
    void release() {
        // exchange returns the old value, so only the first call sets the promise. A second
        // set_value would throw, and the stalling test releases once itself and once more through
        // TearDown.
        if (!open_.exchange(true)) release_.set_value();
    }

private:
    std::shared_ptr<test::FakeReceiptData> data_;
    std::atomic<bool> open_{false};
    std::promise<void> release_;
    // Must stay below release_, because members are initialised in the order of declaration and
    // this one takes its future from that promise.
    std::shared_future<void> released_ = release_.get_future().share();
};

// The receipt printing of the fixture sale on a window, over an in-memory
// sale and print server with one default receipt queue.
class InvoiceReceiptPrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        S::load(Locale{"ja", std::nullopt, std::nullopt});
        // The tests print an order made with this same id, which is how the query finds the cart.
        data->carts["order-1"] = test::fixtureCart("order-1");
        data->stores[7] = test::fixtureStore();
        PrintDestination receipt;
        receipt.name = "Receipt";
        receipt.isDefault = true;
        server->destinations = {receipt};
        window.resize(800, 600);
        window.show();
    }

    // A stalled print never keeps the workers from ending.
    void TearDown() override {
        // Null in the tests that stall nothing.
        if (stalled) stalled->release();
    }

    // Until both workers have done what they were given and the loop has run
    // what they handed back: a second answer would have come by then.
    void drain() {
        // The data worker goes first, so that work it passes on to the print worker is queued
        // before the second marker. This relies on a worker running its jobs in the order they
        // were posted.
        for (const auto& worker : {dataWorker, printWorker}) {
            bool reached = false;
            // The flag is set through qApp, on the UI thread, behind the results the worker has
            // already posted there. Setting it on the worker would end the wait before those
            // results had run.
            worker->post([&reached] { QMetaObject::invokeMethod(qApp, [&reached] { reached = true; }); });
            ASSERT_TRUE(QTest::qWaitFor([&] { return reached; }, test::kPatienceMs));
        }
    }

    // Only the source varies: a test passes the plain data or the stalled wrapper around it.
    std::shared_ptr<PrintInvoiceManagement> printing(std::shared_ptr<ReceiptDataSource> source) {
        return std::make_shared<PrintInvoiceManagement>(PrintInvoiceServices{std::move(source), server,
                                                                             std::make_shared<test::FakePictures>(),
                                                                             dataWorker, printWorker, dialogs, clock});
    }

    // Declared first, so they go last: they outlive every print.
    std::shared_ptr<StoreWorker> dataWorker = std::make_shared<StoreWorker>();
    std::shared_ptr<StoreWorker> printWorker = std::make_shared<StoreWorker>();
    std::shared_ptr<test::FakeReceiptData> data = std::make_shared<test::FakeReceiptData>();
    std::shared_ptr<test::FakePrintServer> server = std::make_shared<test::FakePrintServer>();
    std::shared_ptr<test::RecordingPrintDialogs> dialogs = std::make_shared<test::RecordingPrintDialogs>();
    std::shared_ptr<ManualClock> clock =
        std::make_shared<ManualClock>(DateTime::local(2024, 12, 14, 9, 6).toTimePoint());
    std::shared_ptr<StalledReceiptData> stalled;
    QWidget window;
};

TEST_F(InvoiceReceiptPrinterTest, TheStoredSalesReceiptReachesThePrinterAndIsAnsweredOnce) {
    InvoiceReceiptPrinter receipts(printing(data));
    std::vector<bool> answers;
    receipts.printReceipt(test::fixtureOrder("order-1"), false, [&](bool printed) { answers.push_back(printed); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.empty(); }, test::kPatienceMs));
    // The wait above stops at the first answer, so without this a second one could arrive unseen
    // after the comparison.
    drain();
    EXPECT_EQ(answers, std::vector<bool>{true});
    ASSERT_EQ(server->jobs().size(), 1u);
    EXPECT_EQ(server->jobs().front().printer, "Receipt");
}

TEST_F(InvoiceReceiptPrinterTest, APrintThatCannotEndIsToldAsNotPrintedInTimeAndItsLateEndIsDropped) {
    stalled = std::make_shared<StalledReceiptData>(data);
    // The query cannot return before release(), so the 200 milliseconds are certain to run out
    // first.
    InvoiceReceiptPrinter receipts(printing(stalled), std::chrono::milliseconds(200));
    std::vector<bool> answers;
    receipts.printReceipt(test::fixtureOrder("order-1"), false, [&](bool printed) { answers.push_back(printed); });
    EXPECT_TRUE(answers.empty()) << "the UI thread does not wait for the printer";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.empty(); }, test::kPatienceMs)) << "no answer within the limit";
    EXPECT_EQ(answers, std::vector<bool>{false});

    // The print goes on by itself and reaches the printer; the payment heard once.
    stalled->release();
    // The job arrives although the caller was already told false: the limit ends the waiting, not
    // the print.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->jobs().size() == 1u; }, test::kPatienceMs));
    // The late success has had its chance to be reported by now; if it were passed on, answers
    // would hold false and then true.
    drain();
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(InvoiceReceiptPrinterTest, AReceiptWithoutAPrinterIsToldAndAnsweredAsNotPrinted) {
    // Takes away the queue that SetUp added, on the same server object the printing will ask.
    server->destinations.clear();
    InvoiceReceiptPrinter receipts(printing(data));
    std::vector<bool> answers;
    receipts.printReceipt(test::fixtureOrder("order-1"), false, [&](bool printed) { answers.push_back(printed); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.empty(); }, 20000));
    EXPECT_EQ(answers, std::vector<bool>{false});
    // The last event is the one compared, so the error must come after any other dialog the print
    // recorded.
    EXPECT_EQ(dialogs->events.back(), "error: " + S::current().not_found_printer());
}

}  // namespace
}  // namespace pos
