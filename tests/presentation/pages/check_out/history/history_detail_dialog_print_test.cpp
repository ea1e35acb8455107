/*
 * Prints stored sales again from the history detail: a sale is paid into the test database, its
 * row is opened, the print button is clicked, and the PDF job that leaves a private CUPS server is
 * read back as text. The fixture supplies the printing through the base class's printing() hook,
 * so its print queue has to exist before the base set-up runs. Prints end asynchronously, so the
 * tests wait for a job, an error dialog or the re-enabled button before they judge the result. The
 * last test follows one order time through the database, the history row, the detail, the receipt
 * and the debtor page.
 */
#include "presentation/pages/check_out/history/history_detail_dialog.h"

#include "design_system_widgets/buttons/custom_button.h"
#include "domain/core/date_time_format.h"
#include "domain/utils/currency.h"
#include "platform/cups_print_server.h"
#include "presentation/pages/check_out/history/history_fixture.h"
#include "presentation/pages/enter_money/list_of_debtors_page.h"
#include "presentation/pages/print_invoice/print_invoice_management.h"
#include "presentation/shared_feature/table2/base_data_grid.h"
#include "presentation/shared_feature/table2/table_grid_model.h"
#include "support/pdf_tools.h"
#include "support/print_invoice_fakes.h"
#include "support/private_print_server.h"
#include "support/recording_print_dialogs.h"
#include "support/window_taps.h"

namespace pos {
namespace {

// The order detail over the private print server with one receipt queue.
class HistoryReprintTest : public test::HistoryTest {
protected:
    void SetUp() override {
        // Comes before the base set-up, which calls printing() and with it printServer.options();
        // the queue and the default are in place by then.
        printServer.addQueue({"Receipt", printer.uri()});
        printServer.setDefault("Receipt");
        HistoryTest::SetUp();
    }

    // Called by HistoryTest::SetUp; a non-null result is registered before registerAsTheProgram()
    // runs. It shares the fixture's clock, so receipts and sales run on the same time.
    std::shared_ptr<PrintInvoiceManagement> printing() override {
        return std::make_shared<PrintInvoiceManagement>(PrintInvoiceServices{
            registry.getShared<ReceiptDataSource>(), std::make_shared<CupsPrintServer>(printServer.options()),
            std::make_shared<test::FakePictures>(), printWorker, printWorker, printDialogs, clock});
    }

    // The dialog's parts, to see that a print changes none of them.
    static std::vector<std::string> shownTotals(HistoryDetailDialog* dialog) {
        // Read by enum value from 0 up to kTotals, so that two snapshots compare as a whole and a
        // change in one total is enough to fail.
        std::vector<std::string> texts;
        for (int i = 0; i < HistoryDetailDialog::kTotals; ++i) {
            texts.push_back(dialog->totalValue(static_cast<HistoryDetailDialog::Total>(i))->text().toStdString());
        }
        return texts;
    }

    test::PrivatePrintServer printServer;
    test::RawListener printer;
    // Separate from the fixture's `worker`, which is the one settle() drains. A finished settle()
    // therefore does not prove that a print has ended; that takes a job, an error or the enabled
    // button.
    std::shared_ptr<StoreWorker> printWorker = std::make_shared<StoreWorker>();
    // Kept here as well as in the printing, so that the tests can read its counters of open
    // dialogs.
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
    // Lets late results arrive first, so that an error shown after the job would still be counted.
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
    // Removed only after the detail has loaded, so the failure falls on the print and not on the
    // reading of the sale.
    printServer.removeAllQueues();

    click(dialog->printButton());
    ASSERT_TRUE(waitFor([&] { return printDialogs->errorsOpen > 0; })) << "the printing says why";
    settle();
    // The waiting dialog has to be gone too, not merely covered by the error.
    EXPECT_EQ(printDialogs->waitsOpen, 0);
    EXPECT_FALSE(dialog->hasEnded());
    // The failure stays with the printing: the dialog's own state remains the loaded sale and does
    // not turn into a read failure.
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
    // No event loop is run between the press and this check, so the button has to be disabled
    // within the press itself.
    EXPECT_FALSE(dialog->printButton()->isEnabled()) << "busy at the press";
    click(dialog->printButton());
    ASSERT_TRUE(waitFor([&] { return printer.jobsSoFar() > 0; })) << "no receipt reached the printer";
    // A job can be counted while its print is still ending. Only the enabled button marks the end,
    // after which a second receipt can be ruled out.
    ASSERT_TRUE(waitFor([&] { return dialog->printButton()->isEnabled(); }));
    settle();
    EXPECT_EQ(printer.jobsSoFar(), 1u) << "the second tap printed a second receipt";

    click(dialog->printButton());
    EXPECT_TRUE(waitFor([&] { return printer.jobsSoFar() == 2u; })) << "a later press prints again";
    ASSERT_TRUE(waitFor([&] { return dialog->printButton()->isEnabled(); }));

    // As the window system reports a double tap: the second press comes as a double click alone.
    QWidget* window = dialog->window();
    test::WindowTaps taps(window);
    // The taps are aimed at the window, so the button's centre is converted into the window's
    // coordinates.
    const QPoint at = dialog->printButton()->mapTo(window, dialog->printButton()->rect().center());
    taps.tap(at, test::WindowTaps::kApart);
    taps.tap(at, 80);
    // Two jobs are already counted from the presses above, so this waits for the third and the
    // check below allows no fourth.
    ASSERT_TRUE(waitFor([&] { return printer.jobsSoFar() > 2u; })) << "no receipt reached the printer";
    ASSERT_TRUE(waitFor([&] { return dialog->printButton()->isEnabled(); }));
    settle();
    EXPECT_EQ(printer.jobsSoFar(), 3u) << "the second tap printed a second receipt";
}

TEST_F(HistoryReprintTest, AnEveningSaleShowsTheDayAndTimeTheRegisterWroteOnEveryScreen) {
    // 20:05 in Tokyo is 11:05 in UTC: a time moved by the zone would fall on
    // the next day (05:05 on 2 March) or nine hours early.
    clock->set(DateTime::local(2024, 3, 1, 20, 5).toTimePoint());
    // Paid after the clock was moved, because the payment takes its order time from it.
    const OrderDto order = paid(cartOf({row(test::kHistoryTea)}));
    // The database formats the time itself, so an error in the program's own reading of timestamps
    // cannot hide a wrong value here.
    EXPECT_EQ(committed("SELECT to_char(order_time, 'YYYY-MM-DD HH24:MI') AS t FROM orders")[0]["t"],
              "2024-03-01 20:05")
        << "the checkout writes the register's wall-clock time";

    memberScanned();
    ASSERT_EQ(history()->rows().size(), 1u);
    EXPECT_EQ(history()->rows()[0]->date()->text(), QStringLiteral("2024/03/01")) << "the history row";

    HistoryDetailDialog* dialog = openDetail(0);
    ASSERT_NE(dialog, nullptr);
    const auto* loaded = std::get_if<HistoryDetailLoaded>(&dialog->cubit().state());
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(loaded->order.orderTimeRM.has_value());
    EXPECT_EQ(DateTimeFormat::format(*loaded->order.orderTimeRM, "yyyy/MM/dd HH:mm"), "2024/03/01 20:05")
        << "the order detail";
    click(dialog->printButton());
    ASSERT_TRUE(waitFor([&] { return printer.jobsSoFar() > 0; })) << "no receipt reached the printer";
    const auto job = printer.waitForJob();
    ASSERT_TRUE(job.has_value()) << "no receipt reached the printer";
    const std::string receipt = test::PdfTools(*job).text();
    EXPECT_NE(receipt.find(*order.codeRM), std::string::npos);
    // The receipt writes the date the Japanese way with its weekday; 1 March 2024 is a Friday,
    // hence 金.
    EXPECT_EQ(test::missingInOrder(receipt, {"2024年3月1日(金)", "20:05"}), "") << "the receipt";
    settle();
    // The detail is ended and the loop run before the next page goes onto the same window.
    dialog->finish(std::nullopt);
    settle();

    EnterMoneyCustomerDto debtor;
    debtor.codeRM = kMember;
    auto* debts = new ListOfDebtorsPage(storeDayScope(registry), debtor, stage.window());
    debts->setGeometry(stage.window()->rect());
    debts->show();
    ASSERT_TRUE(waitFor([&] { return std::holds_alternative<DetailLoaded>(debts->cubit().state()); }));
    settle();
    auto* grid = debts->table() ? debts->table()->findChild<BaseDataGrid*>() : nullptr;
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->gridModel()->rowCount(), 1);
    EXPECT_EQ(grid->gridModel()->index(0, 0).data().toString(), QStringLiteral("2024/03/01 20:05"))
        << "the debtor page";
    // The window is a fixture member and outlives the test body, so the page is deleted here,
    // before TearDown takes the rest apart.
    delete debts;
}

}  // namespace
}  // namespace pos
