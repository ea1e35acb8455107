// The held-cart button's debounce on its own: a burst of presses acts once,
// after the wait; a button that goes within the wait never acts.
#include "presentation/pages/check_out/page/reserved_button_widget.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include "design_system_widgets/design_system_fixture.h"
#include "support/past_timers.h"

namespace pos {
namespace {

class ReservedButtonWidgetTest : public test::DesignSystemTest {
protected:
    ReservedButtonWidget* make() {
        ButtonStyle style;
        style.background = QColor(0xEA, 0xEA, 0xEA);
        return new ReservedButtonWidget([this] { ++acted; }, QSize(80, 80),
                                        FocusButton::PlainForm{style, new QLabel(QStringLiteral("保留"))},
                                        stage.window());
    }
    static void press(QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    // Until every wait begun so far is over, however slow the machine.
    static void waitPastTheWait() { ASSERT_TRUE(test::waitPastTimers(ReservedButtonWidget::kWait)); }

    test::Stage stage{QSize(200, 200)};
    int acted = 0;
};

TEST_F(ReservedButtonWidgetTest, ABurstOfPressesActsOnceAfterTheLast) {
    ReservedButtonWidget* button = make();
    stage.show();
    press(button);
    press(button);
    press(button);
    EXPECT_TRUE(button->pending());
    EXPECT_EQ(acted, 0) << "nothing before the wait is over";
    waitPastTheWait();
    EXPECT_FALSE(button->pending());
    EXPECT_EQ(acted, 1);

    // A wait dropped by its user: no action, and nothing left to drop.
    press(button);
    EXPECT_TRUE(button->cancelPending());
    EXPECT_FALSE(button->cancelPending());
    waitPastTheWait();
    EXPECT_EQ(acted, 1);
}

TEST_F(ReservedButtonWidgetTest, AButtonThatGoesWithinItsWaitNeverActs) {
    QPointer<ReservedButtonWidget> button = make();
    stage.show();
    press(button);
    ASSERT_TRUE(button->pending());
    delete button;
    waitPastTheWait();
    EXPECT_EQ(acted, 0);
}

}  // namespace
}  // namespace pos
