#include "presentation/pages/check_out/history/history_detail_dialog.h"

#include "design_system_widgets/buttons/custom_button.h"
#include "domain/utils/currency.h"
#include "platform/cups_print_server.h"
#include "presentation/pages/check_out/history/history_fixture.h"
#include "presentation/pages/print_invoice/print_invoice_management.h"
#include "support/pdf_tools.h"
#include "support/print_invoice_fakes.h"
#include "support/private_print_server.h"
#include "support/recording_print_dialogs.h"

namespace pos {
namespace {

// The order detail over the private print server with one receipt queue.
class HistoryReprintTest : public test::HistoryTest {
protected:
    void SetUp() override {
        printServer.addQueue({"Receipt", printer.uri()});
        printServer.setDefault("Receipt");
        HistoryTest::SetUp();
    }

    std::shared_ptr<PrintInvoiceManagement> printing() override {
        return std::make_shared<PrintInvoiceManagement>(PrintInvoiceServices{
            registry.getShared<ReceiptDataSource>(), std::make_shared<CupsPrintServer>(printServer.options()),
            std::make_shared<test::FakePictures>(), printWorker, printWorker, printDialogs, clock});
    }

    // The dialog's parts, to see that a print changes none of them.
    static std::vector<std::string> shownTotals(HistoryDetailDialog* dialog) {
        std::vector<std::string> texts;
        for (int i = 0; i < HistoryDetailDialog::kTotals; ++i) {
            texts.push_back(dialog->totalValue(static_cast<HistoryDetailDialog::Total>(i))->text().toStdString());
        }
        return texts;
    }

    test::PrivatePrintServer printServer;
    test::RawListener printer;
    std::shared_ptr<StoreWorker> printWorker = std::make_shared<StoreWorker>();
    std::shared_ptr<test::RecordingPrintDialogs> printDialogs = std::make_shared<test::RecordingPrintDialogs>();
};

TEST_F(HistoryReprintTest, PrintInvoicePrintsTheStoredSaleAgainAndTheDialogStays) {
    const OrderDto order = paid(cartOf({couponRow(test::kHundredOffTea), row(test::kHistoryTea, 2)}));
    memberScanned();
    HistoryDetailDialog* dialog = openDetail(0);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->printButton(), nullptr);
    const auto before = shownTotals(dialog);

    click(dialog->printButton());
    // The print goes on through the loop, which the wait for the job must not hold up.
    ASSERT_TRUE(waitFor([&] { return printer.jobsSoFar() > 0; })) << "no receipt reached the printer";
    const auto job = printer.waitForJob();
    ASSERT_TRUE(job.has_value()) << "no receipt reached the printer";
    const std::string text = test::PdfTools(*job).text();
    EXPECT_NE(text.find(*order.codeRM), std::string::npos);
    // The stored sale: the coupon under its product, the bill as paid.
    EXPECT_NE(text.find(test::kHundredOffTea), std::string::npos);
    EXPECT_NE(text.find("￥" + FormatMoneyInt::formatMoney(order.finalBill())), std::string::npos);
    settle();
    EXPECT_EQ(printDialogs->errorsOpen, 0);
    EXPECT_FALSE(dialog->hasEnded()) << "the dialog stays open";
    EXPECT_EQ(shownTotals(dialog), before);
    EXPECT_EQ(count("orders"), 1) << "a reprint stores nothing";
}

TEST_F(HistoryReprintTest, AFailedReprintIsToldByThePrintingAndChangesNothing) {
    paid(cartOf({row(test::kHistoryTea)}));
    memberScanned();
    HistoryDetailDialog* dialog = openDetail(0);
    ASSERT_NE(dialog, nullptr);
    const auto before = shownTotals(dialog);
    printServer.removeAllQueues();

    click(dialog->printButton());
    ASSERT_TRUE(waitFor([&] { return printDialogs->errorsOpen > 0; })) << "the printing says why";
    settle();
    EXPECT_EQ(printDialogs->waitsOpen, 0);
    EXPECT_FALSE(dialog->hasEnded());
    EXPECT_TRUE(std::holds_alternative<HistoryDetailLoaded>(dialog->cubit().state()));
    EXPECT_EQ(shownTotals(dialog), before);
    EXPECT_EQ(printer.jobsSoFar(), 0u);
    EXPECT_EQ(count("orders"), 1);
}

// The receipt button is busy from its press until the print has ended: a
// double tap prints one receipt, and the button prints again afterwards.
TEST_F(HistoryReprintTest, ADoubleTapPrintsOneReceipt) {
    paid(cartOf({row(test::kHistoryTea)}));
    memberScanned();
    HistoryDetailDialog* dialog = openDetail(0);
    ASSERT_NE(dialog, nullptr);
    click(dialog->printButton());
    EXPECT_FALSE(dialog->printButton()->isEnabled()) << "busy at the press";
    click(dialog->printButton());
    ASSERT_TRUE(waitFor([&] { return printer.jobsSoFar() > 0; })) << "no receipt reached the printer";
    ASSERT_TRUE(waitFor([&] { return dialog->printButton()->isEnabled(); }));
    settle();
    EXPECT_EQ(printer.jobsSoFar(), 1u) << "the second tap printed a second receipt";

    click(dialog->printButton());
    EXPECT_TRUE(waitFor([&] { return printer.jobsSoFar() == 2u; })) << "a later press prints again";
}

}  // namespace
}  // namespace pos
