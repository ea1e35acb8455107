/*
 * Walks a cash payment from the check-out button through the method selection and the keyed amount
 * to what the sale leaves in the database, on the printer and on the page. Tests reach the dialog
 * through open(), which hands over to chooseCash() once the selection is up, and amounts go in by
 * clicks on the keypad. Paying goes on after the click has returned, so the tests that pay wait
 * for the dialog to end before they count orders, links and print jobs.
 */
#include "presentation/pages/check_out/payment/cash_method_dialog.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>

#include "application/sale/check_out_failure_message.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/buttons/focus_button.h"
#include "design_system_widgets/dialogs/app_dialog_loading.h"
#include "design_system_widgets/numeric_keyboard/numeric_key_board.h"
#include "design_system_widgets/text_fields/app_text_form_field.h"
#include "design_system_widgets/text_fields/test_input_codes.h"
#include "design_system_widgets/text_fields/text_editing_controller.h"
#include "domain/core/payment_exceptions.h"
#include "presentation/pages/check_out/payment/payment_error_dialog.h"
#include "presentation/pages/check_out/payment/process_check_out_button.h"
#include "presentation/pages/check_out/payment/select_payment_method_dialog.h"
#include "presentation/pages/check_out/payment_panel_fixture.h"
#include "support/pdf_tools.h"

namespace pos {
namespace {

// The cash dialog as the cashier reaches it: rice (11,000 yen with its tax)
// in the cart, the check-out button, cash in the selection.
class CashMethodDialogTest : public test::PaymentPanelTest {
protected:
    // The base fixture comes first because scan() needs the page it sets up. The scanned row gives
    // every test here the same bill of 11,000.
    void SetUp() override {
        PaymentPanelTest::SetUp();
        scan(test::kRice);
    }

    // Expects the method selection to be opening or open already, which is why both open() and the
    // test that changes the method can use it. The first tile is the one that leads to cash.
    // Returns null when a dialog does not come up, so callers assert on the result before using
    // it.
    CashMethodDialog* chooseCash() {
        auto* picker = waitForDialog<SelectPaymentMethodDialog>();
        if (!picker) return nullptr;
        picker->tiles().front()->click();
        auto* cash = waitForDialog<CashMethodDialog>();
        settle();
        return cash;
    }
    CashMethodDialog* open() {
        view->checkOutButton()->click();
        return chooseCash();
    }

    // Clicks one key per character, so the string may hold only single-character key labels; AC
    // needs clearAmount(). Digits are added to what the field already holds, and an empty string
    // presses nothing.
    static void press(CashMethodDialog* dialog, const QString& keys) {
        for (const QChar key : keys) dialog->keypad()->key(QString(key))->click();
    }
    static void clearAmount(CashMethodDialog* dialog) { dialog->keypad()->key(QStringLiteral("AC"))->click(); }
    static bool payEnabled(CashMethodDialog* dialog) { return dialog->payButton()->isEnabled(); }
};

TEST_F(CashMethodDialogTest, TheChangeFollowsTheAmountAndAShortAmountIsRefused) {
    CashMethodDialog* cash = open();
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->finalBill()->text(), QStringLiteral("11,000"));
    EXPECT_FALSE(payEnabled(cash)) << "nothing received yet";
    const std::string shortMessage = S::current().cash_dialog_received_cash_error_text();
    // The change is the amount received less the bill: 20,000 - 11,000 = 9,000, and 12,345,678 -
    // 11,000 = 12,334,678. One yen short (10,999) gives no change, a message and a disabled pay
    // button, while an empty amount disables the button without any message.
    const struct {
        const char* keys;
        const char* received;
        const char* change;
        std::string message;
        bool pay;
    } cases[] = {
        {"11000", "11,000", "0", "", true},
        {"10999", "10,999", "", shortMessage, false},
        {"", "", "", "", false},
        {"20000", "20,000", "9,000", "", true},
        {"123456789", "12,345,678", "12,334,678", "", true},  // the ninth digit is ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        // The cases share one dialog. Without AC the digits of a case would follow those of the
        // case before it.
        clearAmount(cash);
        press(cash, QString::fromLatin1(c.keys));
        settle();
        EXPECT_EQ(cash->receivedCash()->text(), QString::fromLatin1(c.received));
        EXPECT_EQ(cash->returnedCash()->text(), QString::fromLatin1(c.change));
        // No error and an empty expected message compare equal here, so one check covers both the
        // accepted and the refused amounts.
        EXPECT_EQ(cash->receivedField()->errorText().value_or(QString()).toStdString(), c.message);
        EXPECT_EQ(payEnabled(cash), c.pay);
        if (std::string(c.keys) == "20000")
            test::saveOverPng(stage.window(), cash, QStringLiteral("cash_method_dialog"));
        if (!c.message.empty()) {
            // The message stands whole under its field, clear of the change's row below.
            QLabel* shown = nullptr;
            for (QLabel* label : cash->receivedField()->findChildren<QLabel*>())
                if (label->isVisible() && label->text().toStdString() == c.message) shown = label;
            ASSERT_NE(shown, nullptr);
            // heightForWidth() is the height the wrapped text needs at the label's present width.
            // A label lower than that would cut off its last line.
            EXPECT_GE(shown->height(), shown->heightForWidth(shown->width()));
            const int top = cash->receivedField()->mapTo(cash, QPoint(0, 0)).y();
            // Starts at the dialog's bottom edge, then moves up to the nearest field lying lower
            // than the received amount. With no such field, the message would still have to end
            // inside the dialog. Positions are mapped to the dialog because y() alone is relative
            // to each widget's own parent.
            int nextRow = cash->height();
            for (AppTextFormField* field : cash->findChildren<AppTextFormField*>()) {
                const int y = field->mapTo(cash, QPoint(0, 0)).y();
                if (y > top) nextRow = std::min(nextRow, y);
            }
            EXPECT_LE(shown->mapTo(cash, QPoint(0, shown->height())).y(), nextRow);
            test::saveOverPng(stage.window(), cash, QStringLiteral("cash_method_dialog_short_amount"));
        }
    }
    // Keying amounts, even sufficient ones, stores nothing until the pay button is pressed.
    EXPECT_EQ(count("orders"), 0);
}

// The dialog takes the check-out dialog's size (879 x 549 in a window 824
// high), its amounts stand whole up to eight digits, and its fields, fed by
// the keypad alone, carry no test-input shortcuts, in development either.
TEST_F(CashMethodDialogTest, TheDialogHasTheCheckOutDialogSizeAndShowsEveryAmountWhole) {
    // The codes are active only while the dialog is built, so a field that took them up would show
    // shortcuts below. They are reset before the first ASSERT, which could return early and leave
    // them active for later tests.
    TestInputCodes::active() = TestInputCodes::forEnvironment("dev", TestInputCodes{"1", "2", "3"});
    CashMethodDialog* cash = open();
    TestInputCodes::active().reset();
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->panel()->width(), 879);
    // The width must match exactly, while the height may exceed the check-out dialog's by up to 4
    // pixels.
    EXPECT_LE(cash->panel()->height(), 549 + 4);
    EXPECT_TRUE(stage.window()->rect().contains(cash->panel()->geometry()));
    const QList<AppTextFormField*> fields = cash->findChildren<AppTextFormField*>();
    ASSERT_EQ(fields.size(), 3);
    for (AppTextFormField* field : fields) EXPECT_EQ(field->testInputShortcuts(), nullptr);
    clearAmount(cash);
    // The largest eight-digit amount also leaves an eight-digit change, 99,999,999 - 11,000 =
    // 99,988,999, so both fields are measured at full length.
    press(cash, QStringLiteral("99999999"));
    settle();
    ASSERT_EQ(cash->receivedCash()->text(), QStringLiteral("99,999,999"));
    ASSERT_EQ(cash->returnedCash()->text(), QStringLiteral("99,988,999"));
    for (AppTextFormField* field : fields) {
        auto* editor = qobject_cast<QLineEdit*>(field->editor());
        ASSERT_NE(editor, nullptr);
        const qreal drawn = QFontMetricsF(editor->font()).horizontalAdvance(editor->text());
        // A line edit keeps 2 pixels on each side; a wider text is scrolled, its first digits cut.
        EXPECT_LE(drawn, editor->contentsRect().width() - 4) << editor->text().toStdString();
    }
    test::saveOverPng(stage.window(), cash, QStringLiteral("cash_method_dialog_eight_digits"));
}

TEST_F(CashMethodDialogTest, ProcessPayPressedTwiceStoresOneOrderPrintsItAndEmptiesTheCart) {
    CashMethodDialog* cash = open();
    ASSERT_NE(cash, nullptr);
    // The dialog may be deleted once it has closed. The QPointer then turns null, where the plain
    // pointer would dangle, so the wait below accepts either a null pointer or an ended dialog.
    QPointer<CashMethodDialog> dialog(cash);
    press(cash, QStringLiteral("11000"));
    EXPECT_EQ(cash->returnedCash()->text(), QStringLiteral("0"));
    cash->payButton()->click();
    // Checked without waiting: the overlay and the disabled button must be in place when click()
    // returns, or a quick second press could start another payment.
    EXPECT_TRUE(AppDialogLoading::isShown());
    EXPECT_FALSE(payEnabled(cash));
    cash->payButton()->click();
    cash->cubit().processPayByCash(cashier(), std::nullopt);  // a press that reached the holder anyway

    ASSERT_TRUE(waitFor([&] { return dialog.isNull() || dialog->hasEnded(); })) << "the paid dialog closes";
    settle();
    EXPECT_EQ(count("orders"), 1) << "two presses, one order";
    EXPECT_EQ(count("activity_log_order_links"), 1);
    EXPECT_TRUE(checkOut->state().cartItems.empty()) << "the paid sale leaves the page";
    EXPECT_TRUE(checkOut->state().finished);
    EXPECT_FALSE(AppDialogLoading::isShown());
    EXPECT_EQ(openDialog<ModalDialog>(), nullptr);
    EXPECT_TRUE(focusOnScanArea());

    // With exactly one order stored, the first row is this sale. Finding its code in the text of
    // the PDF ties the receipt to that order.
    const auto code = committed("SELECT code FROM orders")[0]["code"].get<std::string>();
    const auto job = printer.waitForJob();
    ASSERT_TRUE(job.has_value()) << "no receipt reached the printer";
    EXPECT_NE(test::PdfTools(*job).text().find(code), std::string::npos);
    EXPECT_EQ(printer.jobsSoFar(), 1u);
}

// The store server refuses the coupons the sale earns: one press ends the
// sale as paid all the same, linked and with its receipt, and the printing
// tells the cashier the coupons are missing. Escape, pressed while the steps
// after the storing run, changes nothing of it.
TEST_F(CashMethodDialogTest, AFailedCouponIssueHoldsBackNeitherTheLinkNorTheReceipt) {
    CashMethodDialog* cash = open();
    ASSERT_NE(cash, nullptr);
    QPointer<CashMethodDialog> dialog(cash);
    // Set before the press, because the coupons are requested in the course of the payment.
    server.answer(500, "{}", R"({"error":"issuing is down"})");
    press(cash, QStringLiteral("12000"));
    cash->payButton()->click();
    QTest::keyClick(cash, Qt::Key_Escape);

    ASSERT_TRUE(waitFor([&] { return dialog.isNull() || dialog->hasEnded(); }));
    settle();
    EXPECT_EQ(openDialog<PaymentErrorDialog>(), nullptr) << "nothing waits for a retry";
    EXPECT_EQ(count("orders"), 1);
    EXPECT_EQ(count("activity_log_order_links"), 1);
    // A single request shows that the refused issue was not tried again.
    EXPECT_EQ(server.issues(), 1u);
    EXPECT_TRUE(checkOut->state().cartItems.empty()) << "the paid rows leave the cart";
    EXPECT_TRUE(checkOut->state().finished);
    const auto job = printer.waitForJob();
    ASSERT_TRUE(job.has_value()) << "no receipt reached the printer";
    EXPECT_EQ(printer.jobsSoFar(), 1u);
    // back() on an empty list is undefined, so the test stops here if the printing told nothing.
    ASSERT_FALSE(printDialogs->events.empty());
    EXPECT_EQ(printDialogs->events.back(), "error: " + S::current().print_invoice_coupons_missing());
    EXPECT_FALSE(AppDialogLoading::isShown());
}

// A payment that stored nothing is told over the dialog; Retry leaves the
// dialog with its amounts and a second press pays once. The message that a
// sale may be stored fits the same dialog.
TEST_F(CashMethodDialogTest, AFailureBeforeTheSaleWasStoredIsToldAndRetried) {
    CashMethodDialog* cash = open();
    ASSERT_NE(cash, nullptr);
    QPointer<CashMethodDialog> dialog(cash);
    // With the table renamed, storing the sale fails, yet orders stays readable, so the count
    // below can show that no order was left behind.
    exec("ALTER TABLE order_product_links RENAME TO gone");
    press(cash, QStringLiteral("12000"));
    cash->payButton()->click();

    auto* error = waitForDialog<PaymentErrorDialog>();
    ASSERT_NE(error, nullptr);
    settle();
    EXPECT_EQ(error->message()->text().toStdString(), S::current().payment_error_dialog_processing_payment());
    EXPECT_EQ(count("orders"), 0);
    EXPECT_FALSE(AppDialogLoading::isShown());
    test::saveOverPng(stage.window(), error, QStringLiteral("payment_error_dialog"));
    error->button()->click();
    settle();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_FALSE(dialog->hasEnded()) << "Retry keeps the cash dialog";
    EXPECT_EQ(cash->receivedCash()->text(), QStringLiteral("12,000"));
    EXPECT_EQ(cash->returnedCash()->text(), QStringLiteral("1,000"));
    EXPECT_TRUE(cash->changeMethodButton()->isEnabled());

    // Opened by hand over the cash dialog, since the renamed table leads only to the other
    // message. The text comes from the exception through paymentFailureMessage(), as a failed
    // payment's would.
    auto* mayBeStored = PaymentErrorDialog::open(
        cash, paymentFailureMessage(std::make_exception_ptr(PaymentOutcomeUnknownException(OrderDto{}))), {});
    settle();
    EXPECT_EQ(mayBeStored->message()->text().toStdString(), S::current().payment_error_dialog_outcome_unknown());
    test::saveOverPng(stage.window(), mayBeStored, QStringLiteral("payment_error_dialog_outcome_unknown"));
    mayBeStored->button()->click();
    settle();

    // The table must be back before the second press, which then stores the sale from the amounts
    // still standing in the dialog.
    exec("ALTER TABLE gone RENAME TO order_product_links");
    cash->payButton()->click();
    ASSERT_TRUE(waitFor([&] { return dialog.isNull() || dialog->hasEnded(); }));
    settle();
    EXPECT_EQ(count("orders"), 1);
    EXPECT_EQ(count("activity_log_order_links"), 1);
    EXPECT_TRUE(checkOut->state().cartItems.empty());
    ASSERT_TRUE(printer.waitForJob().has_value());
    EXPECT_TRUE(focusOnScanArea());
}

TEST_F(CashMethodDialogTest, ChangedPaymentMethodReopensTheSelectionAndCashStartsWithAnEmptyAmount) {
    CashMethodDialog* cash = open();
    ASSERT_NE(cash, nullptr);
    press(cash, QStringLiteral("15000"));
    cash->changeMethodButton()->click();

    // The button brings up the selection by itself, so this goes on with chooseCash(); open()
    // would press check-out a second time.
    CashMethodDialog* again = chooseCash();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, cash);
    EXPECT_EQ(again->receivedCash()->text(), QString());
    EXPECT_EQ(again->returnedCash()->text(), QString());
    EXPECT_FALSE(payEnabled(again));
    EXPECT_EQ(again->finalBill()->text(), QStringLiteral("11,000"));
    EXPECT_EQ(count("orders"), 0);
    // Changing the method leaves the sale alone: the rice row is still in the cart and only the
    // amount is lost.
    EXPECT_EQ(cartCodes(), (std::vector<std::string>{test::kRice}));
}

}  // namespace
}  // namespace pos
