// The input guard over real dialogs and a scan area: the second tap of a
// double tap, and a key pressed before a dialog came, never act on it; a
// deliberate press after the settling time does; a scanner's keys are never
// held up by it.
#include "design_system_widgets/input_guard.h"

#include <gtest/gtest.h>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/design_system_fixture.h"
#include "design_system_widgets/dialogs/base_dialog.h"
#include "design_system_widgets/scan_area/scan_area_widget.h"
#include "support/guarded_input.h"
#include "support/key_bursts.h"

namespace pos {
namespace {

// A page with one button that opens a notice; the notice's Close lies where
// the cashier's finger still is.
class InputGuardTest : public test::DesignSystemTest {
protected:
    void SetUp() override {
        DesignSystemTest::SetUp();
        CustomButtonParams params;
        params.label = QStringLiteral("保存");
        params.onPressed = [this] {
            ++presses;
            notice = new BaseDialog(stage.window(), QStringLiteral("保存しました"), 100);
            notice->openWith();
        };
        auto* layout = new QVBoxLayout(stage.window());
        button = new CustomButton(std::move(params));
        layout->addWidget(button);
        stage.show();
        guard.settle();  // the page itself has been on screen a while
    }

    test::Stage stage{QSize(900, 600)};
    test::GuardedInput guard;
    CustomButton* button = nullptr;
    QPointer<BaseDialog> notice;
    int presses = 0;
};

TEST_F(InputGuardTest, TheSecondTapOfADoubleTapNeverDismissesTheNoticeItOpened) {
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_NE(notice, nullptr);
    // The second tap, at once: aimed at the button, it lands on the notice.
    QTest::mouseClick(notice->closeButton(), Qt::LeftButton);
    QTest::mouseDClick(notice->closeButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_FALSE(notice.isNull());
    EXPECT_FALSE(notice->hasEnded()) << "the notice was dismissed before it was seen";

    guard.advance(InputGuard::kSettle - std::chrono::milliseconds(1));
    QTest::mouseClick(notice->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(notice->hasEnded()) << "still within the settling time";
    guard.advance(std::chrono::milliseconds(1));
    QTest::mouseClick(notice->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(notice.isNull() || notice->hasEnded()) << "a deliberate press acts";
    EXPECT_EQ(presses, 1);
}

// Keys pressed before the notice came (Enter held, a stray space, Escape)
// never act on it; a key typed after it settled does.
TEST_F(InputGuardTest, ActivatingKeysBeforeTheDialogSettledDoNothing) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_NE(notice, nullptr);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key);
        QCoreApplication::processEvents();
        EXPECT_FALSE(notice.isNull() || notice->hasEnded());
        guard.settle();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_TRUE(notice.isNull() || notice->hasEnded()) << "after settling the key is the cashier's";
    }
}

// A scan area reads its keys through the same filter before the guard: a
// code scanned the instant a dialog opens over it is refused whole (its
// Enter reaches the area), and a code scanned into a page just shown lands.
TEST_F(InputGuardTest, AScannersKeysAreNeverHeldUpByTheGuard) {
    QStringList codes;
    QStringList refused;
    auto* area = new ScanAreaWidget([&codes](const QString& code) { codes << code; }, new QWidget);
    area->refuseScansOverDialogs([&refused](const QString& code) { refused << code; });
    stage.window()->layout()->addWidget(area);
    area->show();
    InputGuard::shown(area);  // a page just shown
    area->requestFocus();
    test::send(test::burst(QStringLiteral("4901234567894")) + test::returnKey());
    EXPECT_EQ(codes, QStringList{QStringLiteral("4901234567894")});

    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_NE(notice, nullptr);
    test::send(test::burst(QStringLiteral("4909876543210")) + test::returnKey());
    EXPECT_EQ(refused, QStringList{QStringLiteral("4909876543210")});
    EXPECT_EQ(codes.size(), 1);
    EXPECT_FALSE(notice->hasEnded());
    EXPECT_EQ(area->pendingText(), QString());
}

}  // namespace
}  // namespace pos
