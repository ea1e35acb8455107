/*
 * Opens each kind of dialog over a small page with one text field and checks how it ends, what it
 * logs and paints, and what it does to the page's focus. A dialog is made with the field as its
 * starting point, opened with openWith(), which may take a callback for the end, and closed by a
 * button, the barrier or finish(). The callback writes into an Ending, so a test can tell a dialog
 * still open from one that ended without a result. Much of the work is queued on the Qt event
 * loop, so the helpers turn the loop after each click or key. The final test covers the
 * placeholders, which are plain widgets and not dialogs.
 */
#include <optional>

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/design_system_fixture.h"
#include "design_system_widgets/dialogs/app_dialog_loading.h"
#include "design_system_widgets/dialogs/base_dialog.h"
#include "design_system_widgets/dialogs/confirm_dialog.h"
#include "design_system_widgets/dialogs/custom_dialog.h"
#include "design_system_widgets/dialogs/dialog_button_row.h"
#include "design_system_widgets/dialogs/dialog_header_widget.h"
#include "design_system_widgets/dialogs/error_dialog.h"
#include "design_system_widgets/dialogs/placeholders.h"
#include "design_system_widgets/progress_spinner.h"
#include "design_system_widgets/styled_label.h"
#include "support/log_capture.h"
#include "support/patience.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

// How a dialog ended: not yet, with no result, or with a result.
struct Ending {
    // Kept apart from result because an empty result is a proper way to end.
    bool ended = false;
    std::optional<int> result;
};

// The page is built and shown before each test. Stage and field belong to the fixture, so they
// outlive the locals of a test body; a dialog left open would still stand over the page, which is
// why tests end theirs with finish() where no click has done it.
class DialogsTest : public test::DesignSystemTest {
protected:
    // Several expectations are worked out from this size, such as 824 / 1.5 for a dialog body and
    // 1624 / 2 for the error panel. Change them together.
    test::Stage stage{QSize(1624, 824)};
    QLineEdit* field = nullptr;

    // The base class goes first: it applies the theme and loads the Japanese texts that the
    // widgets made here and in the tests rely on.
    void SetUp() override {
        test::DesignSystemTest::SetUp();
        auto* layout = new QVBoxLayout(stage.window());
        field = new QLineEdit(QStringLiteral("レジ"));
        layout->addWidget(field);
        layout->addStretch();
        stage.show();
    }

    // The callback keeps a reference, so the Ending must live until the dialog has ended.
    static std::function<void(std::optional<int>)> recordInto(Ending& ending) {
        return [&ending](std::optional<int> result) {
            ending.ended = true;
            ending.result = result;
        };
    }

    // Presses the middle of the widget, then turns the loop so that work queued by the press is
    // done when the helper returns.
    static void click(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        QCoreApplication::processEvents();
    }

    // The dialog covers the whole window with its panel inside, so a point 3 pixels from the
    // corner hits the barrier and not the panel.
    static void tapBarrier(ModalDialog* dialog) {
        QTest::mouseClick(dialog, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        QCoreApplication::processEvents();
    }

    static void pressEscape(ModalDialog* dialog) {
        QTest::keyClick(dialog, Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
};

// The result handed to the constructor comes back only through the close button. The same dialog
// with 3 answers 3 when closed and nothing when the barrier is tapped.
TEST_F(DialogsTest, BaseDialogEndsWithItsResultOnCloseAndWithNoneOnTheBarrier) {
    struct Case {
        std::optional<int> result;
        bool byBarrier;
        Ending expected;
    };
    const Case cases[] = {
        {3, false, {true, 3}},
        {3, true, {true, std::nullopt}},
        {std::nullopt, false, {true, std::nullopt}},
    };
    for (const Case& c : cases) {
        Ending ending;
        auto* dialog = new BaseDialog(field, QStringLiteral("保存しました"), 200, c.result);
        dialog->openWith(recordInto(ending));
        // Lets the dialog be laid out first, so the click finds the button in its final place.
        QCoreApplication::processEvents();
        if (c.byBarrier) {
            tapBarrier(dialog);
        } else {
            click(dialog->closeButton());
        }
        EXPECT_EQ(ending.ended, c.expected.ended);
        EXPECT_EQ(ending.result, c.expected.result);
    }

    // Opened without a callback, which openWith() allows; only its label and picture matter here.
    auto* shown = new BaseDialog(field, QStringLiteral("在庫の確認が完了しました"), 200, 3);
    shown->openWith();
    EXPECT_EQ(shown->closeButton()->params().label, "いいえ");
    test::saveOverPng(stage.window(), shown, QStringLiteral("base_dialog"));
    shown->finish(std::nullopt);
}

// The end-to-end scripts wait for these lines before they tap a dialog and after it ends.
TEST_F(DialogsTest, ADialogLogsItsOpeningItsFirstFrameAndItsEndOnce) {
    // Starts capturing before the dialog exists, so the opening line cannot be missed.
    test::LogCapture log;
    auto* dialog = new BaseDialog(field, QStringLiteral("保存しました"), 200, 3);
    dialog->openWith();
    EXPECT_EQ(log.linesWith({"dialog BaseDialog: open"}), 1);
    EXPECT_EQ(log.linesWith({"dialog BaseDialog: drawn"}), 0) << "not painted yet";
    QCoreApplication::processEvents();
    // repaint() paints at once. Two calls give at least two frames, and still there may be one
    // "drawn" line.
    dialog->repaint();
    dialog->repaint();
    EXPECT_EQ(log.linesWith({"dialog BaseDialog: drawn"}), 1);
    EXPECT_EQ(log.linesWith({"dialog BaseDialog: closed"}), 0);
    dialog->finish(3);
    // A second ending with another result is ignored, so one "closed" line remains.
    dialog->finish(std::nullopt);
    EXPECT_EQ(log.linesWith({"dialog BaseDialog: closed"}), 1) << "a dialog ends once";
}

TEST_F(DialogsTest, TheBarrierDimsThePageInsideItsWindow) {
    // A page colour well away from black, so a dimmed page can be told from one that is not drawn
    // at all.
    QPalette palette = stage.window()->palette();
    palette.setColor(QPalette::Window, QColor(0x4F, 0xAA, 0xAF));
    stage.window()->setPalette(palette);
    // Bottom left, below the field and outside the panel, where the bare page background lies.
    const QPoint besideThePanel(10, 824 - 10);
    // Taken before the dialog opens, as the colour to compare the dimmed one with.
    const QColor page = stage.window()->grab().toImage().pixelColor(besideThePanel);

    auto* dialog = new BaseDialog(field, QStringLiteral("保存しました"), 200);
    dialog->openWith();
    EXPECT_FALSE(dialog->isWindow()) << "a window of its own paints black without a compositor";
    EXPECT_EQ(dialog->geometry(), stage.window()->rect());
    QCoreApplication::processEvents();
    const QImage shown = stage.window()->grab().toImage();
    EXPECT_TRUE(shown.save(test::renderedFolder(QStringLiteral("dialogs")) + QStringLiteral("/dialog_over_page.png")));

    // The page shows through the barrier, darkened by its opacity.
    const QColor barrier = ModalDialog::barrierColor();
    const float alpha = barrier.alphaF();
    // Ordinary alpha blending of one colour channel. With a black barrier at an alpha of 0.5, for
    // example, a channel of 170 becomes 0 x 0.5 + 170 x 0.5 = 85. The checks allow 2 steps either
    // way for rounding.
    const auto dimmed = [alpha](int channel, int barrierChannel) {
        return qRound(static_cast<float>(barrierChannel) * alpha + static_cast<float>(channel) * (1 - alpha));
    };
    const QColor seen = shown.pixelColor(besideThePanel);
    EXPECT_NEAR(seen.red(), dimmed(page.red(), barrier.red()), 2);
    EXPECT_NEAR(seen.green(), dimmed(page.green(), barrier.green()), 2);
    EXPECT_NEAR(seen.blue(), dimmed(page.blue(), barrier.blue()), 2);
    EXPECT_GT(seen.green(), 40) << "the page is visible, not black";

    // The barrier follows the window's size.
    stage.window()->resize(1200, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->geometry(), QRect(0, 0, 1200, 700));
    dialog->finish(std::nullopt);
}

TEST_F(DialogsTest, WhileADialogIsOpenThePageBelowGetsNoKeysAndItsFocusComesBackAfter) {
    auto* later = new QLineEdit;
    stage.window()->layout()->addWidget(later);
    // The window is already on screen, and a child added to a visible parent stays hidden until it
    // is shown.
    later->show();
    field->setFocus();
    // The test means something only if the page really has the focus first, so it stops here
    // otherwise.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == field; }, test::kPatienceMs));
    auto* dialog =
        new ConfirmDialog(field, {QStringLiteral("カートを削除しますか？"), [] {}, std::nullopt, std::nullopt});
    dialog->openWith();
    // Also false when nothing has the focus, so a dialog that merely takes it away from the page
    // does not pass.
    const auto inDialog = [dialog] {
        QWidget* focused = QApplication::focusWidget();
        return focused && dialog->isAncestorOf(focused);
    };
    EXPECT_TRUE(inDialog()) << "the dialog takes the keyboard";

    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
    // Four Tabs for a dialog with two buttons: the focus has to wrap round, and must not slip out
    // to the page at the end.
    for (int tab = 0; tab < 4; ++tab) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(inDialog()) << "Tab goes round the dialog's buttons";
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(inDialog());

    // A control below that asks for the focus meanwhile gets it once the dialog has ended.
    later->setFocus();
    EXPECT_TRUE(inDialog());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("34"));
    // The digits typed so far, 12 and 34, went to the dialog; neither field has received them.
    EXPECT_EQ(field->text(), QStringLiteral("レジ"));
    EXPECT_EQ(later->text(), QString());

    click(dialog->buttons()->returnButton());
    // The last request wins: the focus goes to the control that asked during the dialog, not back
    // to the field that had it before.
    EXPECT_EQ(QApplication::focusWidget(), later);
    QTest::keyClicks(later, QStringLiteral("5"));
    EXPECT_EQ(later->text(), QStringLiteral("5"));
}

// Confirming runs the callback and leaves the dialog open, so the owner decides when to close.
// Return ends it without a result. Labels left empty fall back to 戻る and 次へ.
TEST_F(DialogsTest, ConfirmDialogRunsOnConfirmAndClosesOnlyOnReturn) {
    int confirmed = 0;
    Ending ending;
    auto* dialog = new ConfirmDialog(
        field, {QStringLiteral("カートを削除しますか？"), [&] { ++confirmed; }, std::nullopt, std::nullopt});
    dialog->openWith(recordInto(ending));
    EXPECT_EQ(dialog->buttons()->returnButton()->params().label, "戻る");
    EXPECT_EQ(dialog->buttons()->confirmButton()->params().label, "次へ");
    test::saveOverPng(stage.window(), dialog, QStringLiteral("confirm_dialog"));

    click(dialog->buttons()->confirmButton());
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(ending.ended) << "confirming leaves closing to onConfirm";
    click(dialog->buttons()->returnButton());
    EXPECT_TRUE(ending.ended);
    EXPECT_EQ(ending.result, std::nullopt);

    // An owner that closes from onConfirm answers true.
    Ending confirmedEnding;
    // Declared ahead of the constructor call because the callback captures the variable by
    // reference. It holds the dialog by the time the button is pressed.
    ConfirmDialog* closing = nullptr;
    closing = new ConfirmDialog(
        field, {QStringLiteral("削除"), [&] { closing->finish(1); }, QStringLiteral("いいえ"), QStringLiteral("はい")});
    closing->openWith(recordInto(confirmedEnding));
    EXPECT_EQ(closing->buttons()->confirmButton()->params().label, "はい");
    click(closing->buttons()->confirmButton());
    EXPECT_EQ(confirmedEnding.result, 1);
}

// The body's size depends on the window's height alone. For 824 the height is 549.33, rounded to
// 549, and the width 549.33 x 1.6 x 1.4 = 1230.5, rounded to 1231. Both buttons only run their
// callbacks, so the test has to finish the dialog itself.
TEST_F(DialogsTest, CustomDialogSizesItsBodyFromTheWindowAndLeavesClosingToItsOwner) {
    int returned = 0;
    int continued = 0;
    auto* content =
        new StyledLabel(QStringLiteral("価格を変更してください"), *AppTheme::current().textTheme.titleLarge);
    auto* dialog = new CustomDialog(
        field, QStringLiteral("価格変更"), content, [&] { ++returned; }, [&] { ++continued; });
    dialog->openWith();
    // From the window height 824: 824 / 1.5 x 1.6 x 1.4 wide and 824 / 1.5 high.
    EXPECT_EQ(dialog->body()->size(), QSize(qRound(824 / 1.5 * 1.6 * 1.4), qRound(824 / 1.5)));
    test::saveOverPng(stage.window(), dialog, QStringLiteral("custom_dialog"));
    click(dialog->buttons()->returnButton());
    click(dialog->buttons()->confirmButton());
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(dialog->hasEnded());
    dialog->finish(std::nullopt);
}

// The retry handler does not answer at once but stores its done callback in pending, which lets
// the test hold a retry in the loading state and choose when and how it ends. A text means failure
// and keeps the dialog open with that text; an empty answer means success and closes it.
TEST_F(DialogsTest, ErrorDialogShowsEachFailedRetryAndClosesOnSuccess) {
    int attempts = 0;
    ErrorDialog::RetryDone pending;
    Ending ending;
    auto* dialog =
        new ErrorDialog(field, QStringLiteral("設定を読み込めませんでした"), [&](ErrorDialog::RetryDone done) {
            ++attempts;
            pending = std::move(done);
        });
    dialog->openWith(recordInto(ending));
    // Integer division: 812 by 274.
    EXPECT_EQ(dialog->panel()->size(), QSize(1624 / 2, 824 / 3));
    test::saveOverPng(stage.window(), dialog, QStringLiteral("error_dialog"));

    for (const QString& failure : {QStringLiteral("接続できません"), QStringLiteral("タイムアウト")}) {
        // The status changes within this call, while the handler runs only when the loop turns.
        // That gap is why the status is checked before processEvents() and pending after it.
        dialog->retry();
        EXPECT_EQ(dialog->status(), ErrorDialogStatus::loading);
        QCoreApplication::processEvents();  // the retry runs on the next turn of the loop
        // While it runs: a second press, Escape and the barrier change nothing.
        dialog->retry();
        pressEscape(dialog);
        tapBarrier(dialog);
        QCoreApplication::processEvents();
        EXPECT_FALSE(ending.ended);
        // Taken in the second round only, so the picture shows a retry that follows an earlier
        // failure.
        if (dialog->status() == ErrorDialogStatus::loading && failure == QStringLiteral("タイムアウト")) {
            test::saveOverPng(stage.window(), dialog, QStringLiteral("error_dialog_loading"));
        }
        ASSERT_TRUE(pending);
        // Empties pending before calling what it held, so the check above it in the next round can
        // pass only with a newly stored callback.
        std::exchange(pending, {})(failure);
        EXPECT_EQ(dialog->status(), ErrorDialogStatus::idle);
        EXPECT_EQ(dialog->errorText(), failure);
    }
    // retry() was called four times, twice in each round; the calls made while loading did not
    // count.
    EXPECT_EQ(attempts, 2);
    EXPECT_FALSE(ending.ended);

    dialog->retry();
    QCoreApplication::processEvents();
    std::exchange(pending, {})(std::nullopt);
    EXPECT_TRUE(ending.ended);
    EXPECT_EQ(ending.result, std::nullopt);
    EXPECT_EQ(errorDialogStatusText(ErrorDialogStatus::loading), "ErrorDialogStatus.loading");
}

TEST_F(DialogsTest, AnErrorDialogClosedDuringItsRetryHearsNothingLater) {
    ErrorDialog::RetryDone pending;
    // A QPointer turns null when its object is deleted, which is how the test sees the deletion.
    QPointer<ErrorDialog> dialog = new ErrorDialog(field, QStringLiteral("エラー"),
                                                   [&](ErrorDialog::RetryDone done) { pending = std::move(done); });
    dialog->openWith();
    dialog->retry();
    QCoreApplication::processEvents();
    dialog->finish(std::nullopt);  // ended by its owner
    // An ended dialog is deleted through a DeferredDelete event, and processEvents() does not
    // deliver those; they have to be sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    // The test still holds the callback of a dialog that no longer exists, as a slow retry would.
    ASSERT_TRUE(pending);
    pending(QStringLiteral("late"));  // must not touch the deleted dialog
}

TEST_F(DialogsTest, TheLoadingDialogIsOneAtATimeAndCannotBeDismissed) {
    // Gives the field the focus, so the check after hiding shows that it was cleared and not
    // merely absent from the start.
    field->setFocus();
    AppDialogLoading::show(field);
    QPointer<ModalDialog> first = AppDialogLoading::dialog();
    AppDialogLoading::show(field);
    EXPECT_EQ(AppDialogLoading::dialog(), first.data()) << "a second show opens nothing";
    ASSERT_TRUE(first);
    test::saveOverPng(stage.window(), first, QStringLiteral("app_dialog_loading"));

    pressEscape(first);
    tapBarrier(first);
    EXPECT_TRUE(AppDialogLoading::isShown());

    // The shown flag drops at once, while the dialog object lives on until its deferred deletion
    // is delivered below.
    AppDialogLoading::hide(field);
    EXPECT_FALSE(AppDialogLoading::isShown());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    QCoreApplication::processEvents();
    // Unlike the confirm dialog above, this one does not hand the focus back to the page when it
    // goes.
    EXPECT_EQ(stage.window()->focusWidget(), nullptr) << "no field of the screen keeps the focus";

    AppDialogLoading::hide(field);  // nothing shown: nothing happens
    EXPECT_FALSE(AppDialogLoading::isShown());
}

// The loading dialog is opened first and the notice lies over it, so hide() must pick out its own
// dialog and not the topmost.
TEST_F(DialogsTest, HidingTheLoadingDialogClosesOnlyItAndItsFlagFollowsItsEnd) {
    AppDialogLoading::show(field);
    Ending onTop;
    auto* notice = new BaseDialog(field, QStringLiteral("お知らせ"), 100);
    notice->openWith(recordInto(onTop));
    AppDialogLoading::hide(field);
    EXPECT_FALSE(AppDialogLoading::isShown());
    EXPECT_FALSE(onTop.ended) << "the dialog on top stays";
    notice->finish(std::nullopt);

    // However the loading dialog ends, the flag goes with it, and the next show opens one again.
    AppDialogLoading::show(field);
    // Ended directly, without hide(). If the flag stayed set, the next show() would take the
    // dialog as still open and do nothing.
    AppDialogLoading::dialog()->finish(std::nullopt);
    EXPECT_FALSE(AppDialogLoading::isShown());
    AppDialogLoading::show(field);
    EXPECT_TRUE(AppDialogLoading::isShown());
    AppDialogLoading::hide(field);
}

// A bare ModalDialog gets the header put into its panel by hand. The test connects nothing between
// the two, so the icon has to find the dialog it sits in.
TEST_F(DialogsTest, TheHeaderCloseIconEndsTheDialogWithNoResult) {
    Ending ending;
    auto* dialog = new ModalDialog(field);
    auto* header = new DialogHeaderWidget(QStringLiteral("閉店処理"), true);
    dialog->panel()->setFixedWidth(600);
    dialog->panel()->layout()->addWidget(header);
    dialog->openWith(recordInto(ending));
    test::savePng(header, QStringLiteral("dialog_header_widget"));
    ASSERT_NE(header->closeIcon(), nullptr);
    // A header made with false has no icon at all, so callers must expect null.
    EXPECT_EQ(DialogHeaderWidget(QStringLiteral("x"), false).closeIcon(), nullptr);
    click(header->closeIcon());
    EXPECT_TRUE(ending.ended);
    EXPECT_EQ(ending.result, std::nullopt);
}

// Counts the pointer presses that reach the widget it watches.
class PressCounter : public QObject {
public:
    int presses = 0;

protected:
    // Returns false so the press still travels on to the window; the filter counts without
    // changing what happens.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) ++presses;
        return false;
    }
};

// Four placeholders share one row in a single window. One picture of it, taken before any press,
// serves the colour checks; positions are read from the widgets themselves.
TEST_F(DialogsTest, EachPlaceholderShowsItsContentInItsMiddle) {
    test::Stage placeholders(QSize(900, 300));
    QWidget* window = placeholders.window();
    auto* layout = new QHBoxLayout(window);
    auto* error = new AppErrorWidget(QStringLiteral("データが見つかりません"));
    auto* loading = new AppLoadingWidget;
    auto* counting = new CountingRecordLoadingIndicator;
    auto* blocking = new LoadingIndicator;
    // The casts give the list a single element type, without which the loop could not deduce one
    // from four different classes.
    for (QWidget* placeholder : {static_cast<QWidget*>(error), static_cast<QWidget*>(loading),
                                 static_cast<QWidget*>(counting), static_cast<QWidget*>(blocking)}) {
        layout->addWidget(placeholder);
    }
    placeholders.show();
    const QImage shown = test::savePng(window, QStringLiteral("placeholders")).toImage();

    // Maps the middle of a part into its owner's coordinates, so it can be compared with the
    // owner's own rect().
    const auto centreOf = [](const QWidget* part, const QWidget* owner) {
        return part->mapTo(owner, part->rect().center());
    };
    // Adds the horizontal and vertical distances: being off by (1, 1) gives 2 and passes, (2, 1)
    // gives 3 and fails. The slack covers halves lost when odd sizes are centred.
    const auto expectNear = [](QPoint seen, QPoint wanted, const char* what) {
        EXPECT_LE((seen - wanted).manhattanLength(), 2) << what;
    };

    const auto* message = error->findChild<QLabel*>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), QStringLiteral("データが見つかりません"));
    EXPECT_TRUE(message->isVisible());
    expectNear(centreOf(message, error), error->rect().center(), "the error message sits in the middle");

    for (QWidget* placeholder : {static_cast<QWidget*>(loading), static_cast<QWidget*>(blocking)}) {
        const auto* spinner = placeholder->findChild<ProgressSpinner*>();
        ASSERT_NE(spinner, nullptr);
        EXPECT_TRUE(spinner->isVisible());
        expectNear(centreOf(spinner, placeholder), placeholder->rect().center(), "the spinner sits in the middle");
    }

    // While a table counts: the spinner above the text, both centred across.
    const auto* countingSpinner = counting->findChild<ProgressSpinner*>();
    const auto* countingText = counting->findChild<QLabel*>();
    ASSERT_NE(countingSpinner, nullptr);
    ASSERT_NE(countingText, nullptr);
    EXPECT_EQ(countingText->text(), QStringLiteral("Counting ..."));
    EXPECT_TRUE(countingSpinner->isVisible());
    EXPECT_TRUE(countingText->isVisible());
    // Both rectangles are relative to their parent, so they compare directly: the spinner's lowest
    // row may not lie below the text's top.
    EXPECT_LE(countingSpinner->geometry().bottom(), countingText->geometry().top());
    const int across = counting->rect().center().x();
    EXPECT_NEAR(centreOf(countingSpinner, counting).x(), across, 2);
    EXPECT_NEAR(centreOf(countingText, counting).x(), across, 2);
    // Neither part is in the middle by itself; the rectangle around both is. A spinner in rows 0
    // to 39 and a text in rows 50 to 69 give rows 0 to 69, with the middle at 34.
    const QRect pair = countingSpinner->geometry().united(countingText->geometry());
    EXPECT_NEAR(pair.center().y(), counting->rect().center().y(), 2) << "the pair sits in the middle down";

    // The blocking layer shows what it covers through the theme's overlay colour; the
    // loading placeholder beside it lies on the same background with nothing over it.
    const QPoint corner(4, 4);
    const QColor below = shown.pixelColor(loading->mapTo(window, corner));
    const QColor seen = shown.pixelColor(blocking->mapTo(window, corner));
    const QColor overlay = AppTheme::current().appExtension.overlay;
    const float alpha = overlay.alphaF();
    // With a fully transparent overlay the blend would equal the background, and the colour checks
    // would pass without an overlay being drawn.
    ASSERT_GT(alpha, 0.0F);
    // The same blend as for the barrier: at an alpha of 0.25, a black overlay turns a channel of
    // 200 into 150.
    const auto covered = [alpha](int channel, int overlayChannel) {
        return qRound(static_cast<float>(overlayChannel) * alpha + static_cast<float>(channel) * (1 - alpha));
    };
    EXPECT_NEAR(seen.red(), covered(below.red(), overlay.red()), 2);
    EXPECT_NEAR(seen.green(), covered(below.green(), overlay.green()), 2);
    EXPECT_NEAR(seen.blue(), covered(below.blue(), overlay.blue()), 2);

    // It takes the presses meant for what it covers; the plain placeholder lets them through.
    PressCounter reachingTheWindow;
    window->installEventFilter(&reachingTheWindow);
    // The filter sits on the window, so it counts a press only when the widget under it ignores
    // the event and Qt passes it up to the parent.
    QTest::mouseClick(loading, Qt::LeftButton, Qt::NoModifier, corner);
    EXPECT_EQ(reachingTheWindow.presses, 1);
    QTest::mouseClick(blocking, Qt::LeftButton, Qt::NoModifier, corner);
    EXPECT_EQ(reachingTheWindow.presses, 1) << "a press on the blocking layer goes no further";
    window->removeEventFilter(&reachingTheWindow);
}

}  // namespace
}  // namespace pos
