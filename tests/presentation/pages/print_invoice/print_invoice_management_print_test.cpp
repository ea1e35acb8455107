#include "presentation/pages/print_invoice/print_invoice_management.h"

#include <gtest/gtest.h>
#include <QWidget>

#include "generated/s.h"
#include "platform/cups_print_server.h"
#include "support/manual_clock.h"
#include "support/pdf_tools.h"
#include "support/print_invoice_fakes.h"
#include "support/private_print_server.h"
#include "support/recording_print_dialogs.h"

namespace pos {
namespace {

using test::PrivatePrintServer;
using test::RawListener;

class PrintInvoiceThroughThePrintServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        S::load(Locale{"ja", std::nullopt, std::nullopt});
        data->carts["order-1"] = test::fixtureCart("order-1");
        data->coupons["order-1"] = test::fixtureReceipt().issuedCoupons;
        data->stores[7] = test::fixtureStore();
    }

    std::vector<PrintResult> printFixtureSale() {
        const PrintInvoiceManagement printing(
            PrintInvoiceServices{data, std::make_shared<CupsPrintServer>(printServer.options()),
                                 std::make_shared<test::FakePictures>(), dataWorker, printWorker, dialogs,
                                 std::make_shared<ManualClock>(DateTime::local(2024, 12, 14, 9, 6).toTimePoint())});
        return test::printAndWait(printing, &screen, {test::fixtureOrder()});
    }

    // What a printer received is the whole receipt: a PDF with the sale's code.
    static void expectReceipt(const std::optional<std::string>& job) {
        ASSERT_TRUE(job.has_value()) << "no job reached the printer";
        EXPECT_EQ(job->rfind("%PDF-", 0), 0u);
        EXPECT_NE(job->find("%%EOF"), std::string::npos);
        EXPECT_NE(test::PdfTools(*job).text().find("20241214000012"), std::string::npos);
    }

    std::shared_ptr<StoreWorker> dataWorker = std::make_shared<StoreWorker>();
    std::shared_ptr<StoreWorker> printWorker = std::make_shared<StoreWorker>();
    PrivatePrintServer printServer;
    std::shared_ptr<test::FakeReceiptData> data = std::make_shared<test::FakeReceiptData>();
    std::shared_ptr<test::RecordingPrintDialogs> dialogs = std::make_shared<test::RecordingPrintDialogs>();
    QWidget screen;
};

TEST_F(PrintInvoiceThroughThePrintServerTest, TheReceiptReachesTheDefaultQueuesPrinter) {
    RawListener first, second;
    printServer.addQueue({"A_Counter", first.uri()});
    printServer.addQueue({"B_Receipt", second.uri()});
    printServer.setDefault("B_Receipt");

    EXPECT_EQ(printFixtureSale(), std::vector<PrintResult>{PrintResult::printed});
    expectReceipt(second.waitForJob());
    EXPECT_EQ(first.jobsSoFar(), 0u);
    EXPECT_EQ(dialogs->errorsOpen, 0);
}

TEST_F(PrintInvoiceThroughThePrintServerTest, WithoutADefaultTheFirstQueueListedPrints) {
    RawListener first, second;
    printServer.addQueue({"A_Counter", first.uri()});
    printServer.addQueue({"B_Receipt", second.uri()});

    EXPECT_EQ(printFixtureSale(), std::vector<PrintResult>{PrintResult::printed});
    expectReceipt(first.waitForJob());
    EXPECT_EQ(second.jobsSoFar(), 0u);
}

TEST_F(PrintInvoiceThroughThePrintServerTest, WithNoQueueTheCashierIsToldAndTheSaleIsLeftAlone) {
    EXPECT_EQ(printFixtureSale(), std::vector<PrintResult>{PrintResult::failed});
    EXPECT_EQ(dialogs->events.back(), "error: " + S::current().not_found_printer());
    EXPECT_EQ(dialogs->waitsOpen, 0);
}

}  // namespace
}  // namespace pos
