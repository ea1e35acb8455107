/*
 * Drives one press of the checkout button from start to end: the cart's coupons are checked with
 * the store server, then either the payment dialogs open or an alert says why they do not, and the
 * button stays off until that run is over. Each test fills the cart by scans, presses the button
 * and waits for the dialog that should follow. The answers come back through workers and the Qt
 * loop, so the tests settle both before they count checks or read the cart; a late effect would
 * otherwise go unnoticed.
 */
#include "presentation/pages/check_out/payment/process_check_out_button.h"

#include <QLabel>

#include "design_system_widgets/buttons/focus_button.h"
#include "design_system_widgets/text_fields/text_editing_controller.h"

#include "design_system_widgets/dialogs/app_dialog_loading.h"
#include "presentation/pages/check_out/payment/cash_method_dialog.h"
#include "presentation/pages/check_out/payment/process_check_out_alert_dialog.h"
#include "presentation/pages/check_out/payment/select_payment_method_dialog.h"
#include "presentation/pages/check_out/payment_panel_fixture.h"

namespace pos {
namespace {

class ProcessCheckOutButtonTest : public test::PaymentPanelTest {
protected:
    ProcessCheckOutButton* button() const { return view->checkOutButton(); }
    bool enabled() const { return button()->isEnabled(); }
};

TEST_F(ProcessCheckOutButtonTest, EnabledWithARowAndOffFromThePressUntilThePaymentEnds) {
    EXPECT_FALSE(enabled()) << "an empty cart cannot be paid";
    scan(test::kRice);
    scan(test::kFiveHundredOnRice);
    EXPECT_TRUE(enabled());
    server.answer(200, test::checkedCoupons({{test::kFiveHundredOnRice, true}}), "");
    test::savePng(view, QStringLiteral("process_check_out_view"));

    button()->click();
    EXPECT_TRUE(AppDialogLoading::isShown()) << "the overlay covers the page from the press";
    EXPECT_FALSE(enabled());
    // click() does nothing on a disabled button, so this press tests the button, while the direct
    // call on the cubit below skips the button and tests that a second check is refused there too.
    button()->click();  // further presses while the coupons are checked
    view->cubit().validateCoupons();

    auto* picker = waitForDialog<SelectPaymentMethodDialog>();
    ASSERT_NE(picker, nullptr);
    // Drains the workers first, so that a second check still waiting in a queue would have reached
    // the server before the checks are counted.
    settle();
    EXPECT_EQ(server.checks(), 1u) << "three presses, one check";
    EXPECT_FALSE(AppDialogLoading::isShown());
    EXPECT_FALSE(enabled()) << "the payment runs while its dialogs are open";

    // Closed without a choice: the sale is as it was and can be paid again.
    picker->dismissByUser();
    settle();
    EXPECT_EQ(openDialog<ModalDialog>(), nullptr);
    EXPECT_TRUE(enabled());
    // The newest product stands on top and a coupon directly above its product, so the last scan
    // comes first here.
    EXPECT_EQ(cartCodes(), (std::vector<std::string>{test::kFiveHundredOnRice, test::kRice}));
    EXPECT_TRUE(focusOnScanArea());
}

// A press whose coupons cannot all be used: the cashier reads why, and once
// Close is pressed exactly the coupons that cannot be used leave the cart;
// no payment dialog opens.
TEST_F(ProcessCheckOutButtonTest, ACheckThatFailsTellsWhyAndRemovesOnlyTheCouponsThatCannotBeUsed) {
    const S& s = S::current();
    // Offline no coupon can be confirmed, so both leave the cart; a refusal takes out just the
    // refused one; a server error says nothing about either coupon, so all four rows stay.
    const struct {
        const char* name;
        std::function<void(ProcessCheckOutButtonTest&)> arrange;
        std::string message;
        std::vector<std::string> cartAfterClose;
    } cases[] = {
        {"offline",
         [](ProcessCheckOutButtonTest& t) { t.offline(); },
         s.check_out_coupon_err_pos_no_internet_to_validate_coupon(),
         {test::kRice, test::kTea}},
        {"the rice coupon used elsewhere",
         [](ProcessCheckOutButtonTest& t) {
             t.server.answer(
                 200, test::checkedCoupons({{test::kTenPercentOnTea, true}, {test::kFiveHundredOnRice, false}}), "");
         },
         s.check_out_coupon_err_pos_invalid_coupons("クーポン" + test::kFiveHundredOnRice),
         {test::kRice, test::kTenPercentOnTea, test::kTea}},
        {"the store server fails",
         [](ProcessCheckOutButtonTest& t) { t.server.answer(500, "{}", ""); },
         s.general_error_message(),
         {test::kFiveHundredOnRice, test::kRice, test::kTenPercentOnTea, test::kTea}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one checkout, so the rows and the lost connection of the case before
        // must be undone before the next scans.
        checkOut->clearCheckOutInfo();
        connectivity->set({ConnectivityKind::ethernet});
        scan(test::kTea);
        scan(test::kTenPercentOnTea);
        scan(test::kRice);
        scan(test::kFiveHundredOnRice);
        // Arranged after the scans, so the failure meets the check that the press starts and not
        // the filling of the cart.
        c.arrange(*this);

        button()->click();
        auto* alert = waitForDialog<ProcessCheckOutAlertDialog>();
        ASSERT_NE(alert, nullptr);
        settle();
        EXPECT_EQ(alert->message()->text().toStdString(), c.message);
        EXPECT_FALSE(AppDialogLoading::isShown());
        EXPECT_EQ(cartCodes().size(), 4u) << "nothing leaves the cart before Close";
        if (std::string(c.name) == "the rice coupon used elsewhere") {
            test::saveOverPng(stage.window(), alert, QStringLiteral("process_check_out_alert_dialog"));
        }

        alert->button()->click();
        settle();
        EXPECT_EQ(cartCodes(), c.cartAfterClose);
        EXPECT_EQ(openDialog<ModalDialog>(), nullptr) << "no payment dialog";
        EXPECT_TRUE(enabled());
        EXPECT_TRUE(focusOnScanArea());
        // Three rows are left only in the refused-coupon case: rice, the tea coupon, tea. Index 1
        // is therefore the coupon, and the cast gives null for a product row.
        if (c.cartAfterClose.size() == 3u) {
            // The tea coupon that stays is still on the tea row.
            const auto* kept = checkOut->state().cartItems[1]->asCouponCartItem();
            ASSERT_NE(kept, nullptr);
            EXPECT_EQ(kept->cartItemId(), 2);
        }
    }
}

TEST_F(ProcessCheckOutButtonTest, CashLeadsToTheCashDialogWithTheFrozenSaleAndNothingElseActs) {
    scan(test::kRice);
    button()->click();
    auto* picker = waitForDialog<SelectPaymentMethodDialog>();
    ASSERT_NE(picker, nullptr);
    picker->tiles().front()->click();
    auto* cash = waitForDialog<CashMethodDialog>();
    ASSERT_NE(cash, nullptr);
    settle();
    // 10,000 yen of rice plus 10 % tax of 1,000.
    EXPECT_EQ(cash->finalBill()->text(), QStringLiteral("11,000"));
    EXPECT_FALSE(cash->barrierDismissible()) << "a tap beside the cash dialog does not close it";

    // A scan while the dialog is open waits for the payment.
    checkOut->handleScannedBarcode(test::kTea);
    // Gives the scan every chance to change the cart, so that the unchanged row below means it was
    // held back and not merely slow.
    settle();
    EXPECT_EQ(cartCodes(), (std::vector<std::string>{test::kRice}));
}

}  // namespace
}  // namespace pos
