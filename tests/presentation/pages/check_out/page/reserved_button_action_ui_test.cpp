// The held-cart button on the checkout's content over the real checkout
// holder and a store's database, pressed with the mouse: one action half a
// second after the last press, a hold that clears the page and turns the
// button red, a restore that asks first when rows would be lost.
#include "presentation/pages/check_out/page/reserved_button_action.h"

#include <gtest/gtest.h>
#include <QEvent>

#include "design_system_widgets/dialogs/base_dialog.h"
#include "design_system_widgets/dialogs/confirm_dialog.h"
#include "design_system_widgets/dialogs/dialog_button_row.h"
#include "generated/s.h"
#include "presentation/pages/check_out/page/action_group_button.h"
#include "presentation/pages/check_out/page/reserved_button_widget.h"
#include "presentation/pages/check_out/purchase_view_fixture.h"
#include "support/patience.h"

namespace pos {
namespace {

const std::string kTea = "4901234567894";
const std::string kRice = "4909876543210";

class ReservedButtonTest : public test::PurchaseViewTest {
protected:
    void SetUp() override {
        PurchaseViewTest::SetUp();
        product(101, kTea, 1000);
        product(102, kRice, 10000, 8);
    }
    void open() {
        start();
        showView();
        action = purchase->findChild<ReservedButtonAction*>();
        ASSERT_NE(action, nullptr);
    }
    QAbstractButton* button() const { return purchase->actions()->button(ActionGroupButton::reserved); }
    bool pending() const { return qobject_cast<ReservedButtonWidget*>(button())->pending(); }
    void press() {
        QTest::mouseClick(button(), Qt::LeftButton, {}, button()->rect().center());
        QCoreApplication::processEvents();
    }
    // Waits out the half second after the last press, then the holder's work.
    void waitForAction() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !pending(); }, test::kPatienceMs));
        settle();
    }
    // The colour the button is drawn in, near its corner.
    QColor drawn() const { return button()->grab().toImage().pixelColor(6, 6); }
    int64_t held() { return count("reserved"); }

    ReservedButtonAction* action = nullptr;
};

// Counts the widgets restyled anywhere in the program.
class StyleChanges : public QObject {
public:
    StyleChanges() { qApp->installEventFilter(this); }
    ~StyleChanges() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::StyleChange) ++count;
        return false;
    }
};

TEST_F(ReservedButtonTest, AScanRestylesNothingTheButtonChangesWithTheHeldCartOnly) {
    open();
    scan(kTea);
    StyleChanges restyled;
    // A new style would lay the whole page out again at every scan.
    scan(kRice);
    scan(kTea);
    EXPECT_EQ(checkOut->state().cartItems.size(), 3u);
    EXPECT_EQ(restyled.count, 0);
    press();
    waitForAction();
    EXPECT_TRUE(checkOut->state().reserved);
    EXPECT_GT(restyled.count, 0);
    EXPECT_EQ(drawn(), QColor(0xDC, 0x33, 0x3C));
}

TEST_F(ReservedButtonTest, TwoPressesWithinHalfASecondHoldTheCartOnce) {
    open();
    scan(kTea);
    scan(kRice);
    EXPECT_EQ(drawn(), QColor(0xEA, 0xEA, 0xEA)) << "grey: nothing held";
    // Both before the loop turns: within half a second on any machine.
    for (int i = 0; i < 2; ++i) QTest::mouseClick(button(), Qt::LeftButton, {}, button()->rect().center());
    EXPECT_TRUE(pending());
    EXPECT_EQ(checkOut->state().cartItems.size(), 2u) << "nothing before the half second";
    waitForAction();
    EXPECT_EQ(held(), 1);
    EXPECT_TRUE(checkOut->state().cartItems.empty());
    EXPECT_TRUE(checkOut->state().reserved);
    EXPECT_EQ(drawn(), QColor(0xDC, 0x33, 0x3C)) << "red: a held cart waits";
    test::savePng(stage.window(), QStringLiteral("held_cart_button_red"));

    // Empty cart, a held cart waiting: restored at once.
    press();
    waitForAction();
    EXPECT_EQ(checkOut->state().cartItems.size(), 2u);
    EXPECT_FALSE(checkOut->state().reserved);
    EXPECT_EQ(held(), 0);
    EXPECT_EQ(drawn(), QColor(0xEA, 0xEA, 0xEA));
}

TEST_F(ReservedButtonTest, RestoringOverRowsAsksFirst) {
    open();
    scan(kTea);
    press();
    waitForAction();
    ASSERT_TRUE(checkOut->state().reserved);
    scan(kRice);

    press();
    waitForAction();
    auto* question = openDialog<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    test::saveOverPng(stage.window(), question, QStringLiteral("held_cart_restore_question"));
    click(question->buttons()->returnButton());
    settle();
    EXPECT_EQ(checkOut->state().cartItems.size(), 1u);
    EXPECT_EQ(checkOut->state().cartItems.front()->product()->code(), kRice) << "Return keeps the sale";
    EXPECT_TRUE(scanAreaHasFocus());

    press();
    waitForAction();
    question = openDialog<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    click(question->buttons()->confirmButton());
    settle();
    ASSERT_EQ(checkOut->state().cartItems.size(), 1u);
    EXPECT_EQ(checkOut->state().cartItems.front()->product()->code(), kTea) << "the held sale replaces it";
    EXPECT_FALSE(checkOut->state().reserved);
    EXPECT_TRUE(scanAreaHasFocus());
}

TEST_F(ReservedButtonTest, NothingToHoldIsSaid) {
    open();
    press();
    waitForAction();
    auto* notice = openDialog<BaseDialog>();
    ASSERT_NE(notice, nullptr);
    bool said = false;
    for (QLabel* label : notice->findChildren<QLabel*>()) {
        said |= label->text() == QString::fromStdString(S::current().err_pos_010());
    }
    EXPECT_TRUE(said);
    test::saveOverPng(stage.window(), notice, QStringLiteral("held_cart_nothing_to_hold"));
    click(notice->closeButton());
    EXPECT_TRUE(scanAreaHasFocus());
    EXPECT_EQ(held(), 0);
}

TEST_F(ReservedButtonTest, AScanTypedWhileTheHoldWaitsIsNotLost) {
    open();
    scan(kTea);
    press();
    for (const char c : kRice) QTest::keyClick(QApplication::focusWidget(), c);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    waitForAction();
    // The scan came before the hold ran: both rows were held together.
    EXPECT_TRUE(checkOut->state().cartItems.empty());
    EXPECT_EQ(count("reserved_product_link"), 2);
}

}  // namespace
}  // namespace pos
