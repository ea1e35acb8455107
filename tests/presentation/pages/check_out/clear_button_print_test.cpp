/*
 * Runs the clear button through three cases on one fixture: a sale with rows, answered Return or
 * Continue, and an empty sale that gets no question. Each case resets the sale, notes the cart's
 * codes, clicks, answers the dialog if one opened, then checks the cart, the cashier and the
 * focus.
 */
#include "presentation/pages/check_out/payment/clear_button.h"

#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/confirm_dialog.h"
#include "design_system_widgets/dialogs/dialog_button_row.h"
#include "presentation/pages/check_out/payment_panel_fixture.h"

namespace pos {
namespace {

class ClearButtonTest : public test::PaymentPanelTest {};

TEST_F(ClearButtonTest, ASaleWithRowsIsClearedOnlyWhenTheCashierConfirms) {
    const struct {
        const char* name;
        bool rows;
        bool asks;
        bool confirm;
        // True for the empty sale too, since it only means that the cart has no rows at the end.
        bool clearedAfter;
    } cases[] = {
        {"rows, Return", true, true, false, false},
        {"rows, Continue", true, true, true, true},
        {"an empty sale clears at once", false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one checkOut, and the Return case leaves tea and rice in it, so each
        // case starts by emptying the sale.
        checkOut->clearCheckOutInfo();
        if (c.rows) {
            scan(test::kTea);
            scan(test::kRice);
        }
        const auto before = cartCodes();
        // The count runs on across the cases, so only its growth by exactly one is checked,
        // whichever way the case ends.
        const int focusBacksBefore = focusBacks;
        view->clearButton()->click();
        settle();
        auto* question = openDialog<ConfirmDialog>();
        ASSERT_EQ(question != nullptr, c.asks);
        if (question) {
            EXPECT_EQ(cartCodes(), before) << "nothing is dropped before the answer";
            if (c.confirm) {
                question->buttons()->confirmButton()->click();
            } else {
                question->buttons()->returnButton()->click();
            }
            settle();
        }
        EXPECT_EQ(openDialog<ModalDialog>(), nullptr);
        EXPECT_EQ(checkOut->state().cartItems.empty(), c.clearedAfter);
        if (!c.clearedAfter) {
            EXPECT_EQ(cartCodes(), before);
        }
        EXPECT_NE(checkOut->state().cashier, nullptr) << "the cashier stays";
        EXPECT_EQ(focusBacks, focusBacksBefore + 1);
        EXPECT_TRUE(focusOnScanArea());
    }
}

}  // namespace
}  // namespace pos
