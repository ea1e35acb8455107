// The input guard over real dialogs and a scan area: the second tap of a
// double tap, and a key pressed before a dialog came, never act on it; a
// deliberate press after the settling time does; a scanner's keys are never
// held up by it.
#include "design_system_widgets/input_guard.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include "design_system_widgets/buttons/focus_button.h"
#include "design_system_widgets/design_system_fixture.h"
#include "design_system_widgets/dialogs/base_dialog.h"
#include "design_system_widgets/scan_area/scan_area_widget.h"
#include "support/guarded_input.h"
#include "support/key_bursts.h"
#include "support/patience.h"
#include "support/window_taps.h"

namespace pos {
namespace {

// A page with one button that opens a notice over the window (a tap on its
// barrier dismisses it); Enter presses the button too. Nothing on the page
// has been shown just now.
class InputGuardTest : public test::DesignSystemTest {
protected:
    void SetUp() override {
        DesignSystemTest::SetUp();
        auto* layout = new QVBoxLayout(stage.window());
        button = new FocusFilledButton(
            [this] {
                ++presses;
                notice = new BaseDialog(stage.window(), QStringLiteral("保存しました"), 100);
                notice->openWith();
            },
            QStringLiteral("保存"));
        // Top left: a tap there after the notice came lands on its barrier.
        layout->addWidget(button, 0, Qt::AlignLeft | Qt::AlignTop);
        stage.show();
        guard.settle();
    }

    // A tap at a point of the window, on whatever stands there now.
    void tapAt(QPoint point) {
        QWidget* under = stage.window()->childAt(point);
        ASSERT_NE(under, nullptr);
        QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(stage.window(), point));
        QCoreApplication::processEvents();
    }
    QPoint buttonCentre() const { return button->mapTo(stage.window(), button->rect().center()); }
    bool noticeOpen() const { return notice && !notice->hasEnded(); }

    test::Stage stage{QSize(900, 600)};
    test::GuardedInput guard;
    FocusFilledButton* button = nullptr;
    QPointer<BaseDialog> notice;
    int presses = 0;
};

// The notice comes at the first tap; the second lands where the finger was,
// on the notice's barrier, which a tap dismisses.
TEST_F(InputGuardTest, TheSecondTapOfADoubleTapNeverDismissesTheNoticeTheFirstOpened) {
    const QPoint at = buttonCentre();
    tapAt(at);
    ASSERT_TRUE(noticeOpen());
    guard.advance(std::chrono::milliseconds(120));
    tapAt(at);
    tapAt(at + QPoint(10, -8));  // a third, a little beside
    EXPECT_TRUE(noticeOpen()) << "the notice was dismissed before it was seen";

    // Once it has been on screen a moment, the cashier's tap is the cashier's.
    guard.settle();
    tapAt(at);
    EXPECT_FALSE(noticeOpen()) << "a deliberate tap acts";
    EXPECT_EQ(presses, 1);
}

// A second tap that waited behind a slow screen build is seen late, but it
// was sent right after the first: it never acts on the screen that came
// between (the notice's barrier, which a tap dismisses).
TEST_F(InputGuardTest, ASecondTapSeenLateBehindASlowScreenIsStillTheSecondTap) {
    const QPoint at = buttonCentre();
    const auto tapSentAt = [&](ulong sent) {
        QWidget* under = stage.window()->childAt(at);
        ASSERT_NE(under, nullptr);
        const QPointF local = under->mapFrom(stage.window(), at);
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent event(type, local, under->mapToGlobal(local), Qt::LeftButton, held, Qt::NoModifier);
            event.setTimestamp(sent);
            QApplication::sendEvent(under, &event);
        }
        QCoreApplication::processEvents();
    };
    guard.advance(std::chrono::minutes(1));  // no tap of an earlier test goes on into this one
    tapSentAt(10'000'000);
    ASSERT_TRUE(noticeOpen());
    guard.advance(std::chrono::milliseconds(800));  // the window was busy meanwhile
    tapSentAt(10'000'080);
    EXPECT_TRUE(noticeOpen()) << "the second tap, seen late, dismissed the notice";
    EXPECT_EQ(presses, 1);
}

// Taps as the window system reports them: Qt hands the second press of a
// double tap to the widgets as a double click alone, with no press before it.
// Seen at once or seen late behind a slow screen, it never acts on the notice.
TEST_F(InputGuardTest, TheSecondTapOfADoubleTapFromTheWindowSystemNeverDismissesTheNotice) {
    for (const auto seen : {std::chrono::milliseconds(80), std::chrono::milliseconds(800)}) {
        SCOPED_TRACE(seen.count());
        guard.advance(std::chrono::minutes(1));
        presses = 0;
        test::WindowTaps taps(stage.window());
        taps.tap(buttonCentre(), test::WindowTaps::kApart);
        QCoreApplication::processEvents();
        ASSERT_TRUE(noticeOpen());
        guard.advance(seen);
        taps.tap(buttonCentre(), 80);
        QCoreApplication::processEvents();
        EXPECT_TRUE(noticeOpen()) << "the second tap dismissed the notice";
        EXPECT_EQ(presses, 1);

        guard.settle();
        taps.tap(buttonCentre(), 1000);
        EXPECT_FALSE(noticeOpen()) << "a deliberate tap acts";
    }
}

// A double tap on a screen that has been on show a while is the cashier's:
// both taps press the button under them.
TEST_F(InputGuardTest, ADoubleTapOnAScreenShownLongAgoPressesTwice) {
    int counted = 0;
    auto* counter = new FocusFilledButton([&counted] { ++counted; }, QStringLiteral("+1"));
    stage.window()->layout()->addWidget(counter);
    counter->show();
    QCoreApplication::processEvents();
    guard.advance(std::chrono::minutes(1));
    const QPoint at = counter->mapTo(stage.window(), counter->rect().center());
    test::WindowTaps taps(stage.window());
    taps.tap(at, test::WindowTaps::kApart);
    taps.tap(at, 80);
    QCoreApplication::processEvents();
    EXPECT_EQ(counted, 2);
    EXPECT_EQ(presses, 0);
}

// The first tap on a screen just shown acts at once when it is no second tap:
// elsewhere than the tap before, or after the moment a double tap takes.
TEST_F(InputGuardTest, AFirstTapOnANewScreenActsAtOnce) {
    const struct {
        const char* name;
        QPoint offset;
        std::chrono::milliseconds after;
    } cases[] = {
        {"a tap elsewhere", QPoint(400, 0), std::chrono::milliseconds(50)},
        {"a tap in the same place, after a while", QPoint(0, 0), InputGuard::kSettle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint at = buttonCentre();
        tapAt(at);
        ASSERT_TRUE(noticeOpen());
        guard.advance(c.after);
        tapAt(at + c.offset);
        EXPECT_FALSE(noticeOpen());
        guard.settle();
    }
}

// Enter pressed twice, or held down, on the button: the notice it opened stays.
TEST_F(InputGuardTest, TheSecondKeyPressAndAHeldKeyNeverActOnTheNotice) {
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "pressed twice");
        button->setFocus();
        QTest::keyPress(button, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([this] { return noticeOpen(); }, test::kPatienceMs));
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        if (held) {
            guard.settle();
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
            QApplication::sendEvent(focused, &repeat);
            QTest::keyRelease(focused, Qt::Key_Return);
        } else {
            QTest::keyRelease(button, Qt::Key_Return);
            QTest::keyClick(focused, Qt::Key_Return);
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(noticeOpen());
        guard.settle();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(noticeOpen()) << "after settling the key is the cashier's";
    }
    EXPECT_EQ(presses, 2);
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

    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return noticeOpen(); }, test::kPatienceMs));
    // The scan's Enter is a second Enter right after the one that opened the notice.
    test::send(test::burst(QStringLiteral("4909876543210")) + test::returnKey());
    EXPECT_EQ(refused, QStringList{QStringLiteral("4909876543210")});
    EXPECT_EQ(codes.size(), 1);
    EXPECT_FALSE(notice->hasEnded());
    EXPECT_EQ(area->pendingText(), QString());
}

}  // namespace
}  // namespace pos
