/*
 * Sends key events to a widget that gathers what a scanner types into codes, and checks which keys
 * reach it, what it hands on and what other widgets still receive. buildArea() sets up a window
 * with one field inside the area and one outside, and collects the codes handed on. The first
 * tests cover keys typed with the focus in the area, in a field inside it and outside it, then the
 * input modes it asks for. The later ones put a dialog over the area and check that scans are
 * read, refused or left alone as the area was told, without a scan's Enter pressing a dialog
 * button. Clicks, focus changes and mode switches can come late, so the tests turn the loop before
 * counting them.
 */
#include "design_system_widgets/scan_area/scan_area_widget.h"

#include <memory>

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "design_system_widgets/buttons/focus_button.h"
#include "design_system_widgets/design_system_fixture.h"
#include "design_system_widgets/dialogs/base_dialog.h"
#include "design_system_widgets/styled_label.h"
#include "design_system_widgets/text_fields/app_text_form_field.h"
#include "support/guarded_input.h"
#include "support/key_bursts.h"
#include "support/log_capture.h"
#include "support/past_timers.h"
#include "support/patience.h"

namespace pos {
namespace {

// The two field pointers are set by buildArea() and owned by the stage's window through its
// layouts, so they are null before that call.
class ScanAreaWidgetTest : public test::DesignSystemTest {
protected:
    test::Stage stage;
    QStringList codes;
    QLineEdit* outside = nullptr;
    QLineEdit* inside = nullptr;

    // A window with a field outside the area and a field inside it.
    ScanAreaWidget* buildArea(bool withOnScan = true) {
        auto* content = new QWidget;
        auto* contentLayout = new QVBoxLayout(content);
        contentLayout->addWidget(
            new StyledLabel(QStringLiteral("スキャンしてください"), *AppTheme::current().textTheme.titleLarge));
        inside = new QLineEdit;
        contentLayout->addWidget(inside);
        // Stays an empty function when withOnScan is false, which is how an area without a handler
        // is made.
        ScanAreaWidget::OnScan onScan;
        if (withOnScan) onScan = [this](const QString& code) { codes << code; };
        auto* area = new ScanAreaWidget(onScan, content);
        outside = new QLineEdit;
        auto* layout = new QVBoxLayout(stage.window());
        layout->addWidget(outside);
        layout->addWidget(area, 1);
        stage.show();
        return area;
    }

    // Sends capitals the way a keyboard does, with Shift pressed and released around the key, so
    // the Shift events themselves must add nothing to a code.
    static void typeWithShift(QWidget* target, const QString& text) {
        for (const QChar c : text) {
            if (c.isUpper()) {
                QTest::keyPress(target, Qt::Key_Shift, Qt::ShiftModifier);
                QTest::keyClick(target, static_cast<Qt::Key>(c.unicode()), Qt::ShiftModifier);
                QTest::keyRelease(target, Qt::Key_Shift, Qt::NoModifier);
            } else {
                // Qt names letter keys by their capital, so x is sent as Qt::Key_X without Shift.
                // Digits are unchanged by toUpper().
                QTest::keyClick(target, static_cast<Qt::Key>(c.toUpper().unicode()), Qt::NoModifier);
            }
        }
    }
};

TEST_F(ScanAreaWidgetTest, RealKeyEventsBecomeCodesEndedByEnterOrLeftAlt) {
    ScanAreaWidget* area = buildArea();
    ASSERT_TRUE(QTest::qWaitFor([&] { return area->holdsFocus(); }, test::kPatienceMs))
        << "the area takes the focus when shown";
    // The keys go to whichever widget really holds the focus, as they would from a keyboard, not
    // to the area by name.
    QWidget* target = QApplication::focusWidget();

    QTest::keyClicks(target, QStringLiteral("4901"));
    QTest::keyClick(target, Qt::Key_Return);
    typeWithShift(target, QStringLiteral("CP2024x"));
    QTest::keyClick(target, Qt::Key_Alt);
    QTest::keyClicks(target, QStringLiteral("12"));
    QTest::keyClick(target, Qt::Key_Backspace);
    QTest::keyClick(target, Qt::Key_3);
    QTest::keyClick(target, Qt::Key_5, Qt::KeypadModifier);
    QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);  // the keypad's Enter ends a code too
    QTest::keyClick(target, Qt::Key_Return);

    // The small x arrives as a capital. Backspace neither removes nor adds a character, so 12,
    // Backspace, 3 and keypad 5 give 1235. The last Return finds nothing pending and still hands
    // on an empty code.
    EXPECT_EQ(codes, (QStringList{"4901", "CP2024X", "1235", ""}));
    EXPECT_EQ(area->pendingText(), "");
    test::savePng(stage.window(), QStringLiteral("scan_area"));
}

// The scan area and a code field inside it read the keyboard's and the keypad's
// digits alike, every press of a repeated digit, and both Enter keys.
TEST_F(ScanAreaWidgetTest, DigitsAndEnterOfKeyboardAndKeypadMakeTheSameCodeInTheAreaAndItsCodeField) {
    using test::burst, test::keypadEnter, test::Keys, test::returnKey, test::send;
    const auto keypad = Qt::KeypadModifier;
    // Each row is sent twice, to the area and to a field inside it, and must give the same code.
    // The held key is one press and release of 7 followed by a press marked as auto-repeat, and
    // both count: 77.
    const struct {
        const char* name;
        Keys keys;
        QString code;
    } cases[] = {
        {"digits, Return", burst("4901") + returnKey(), "4901"},
        {"keypad digits, keypad Enter", burst("4901", keypad) + keypadEnter(), "4901"},
        {"keypad digits, Return", burst("4901", keypad) + returnKey(), "4901"},
        {"digits, keypad Enter", burst("4901") + keypadEnter(), "4901"},
        {"a staff code at scanner speed", burst("100000000000099") + returnKey(), "100000000000099"},
        {"repeated keypad digits", burst("1000", keypad) + keypadEnter(), "1000"},
        {"a key held down", burst("7") + Keys{{QEvent::KeyPress, Qt::Key_7, {}, "7", true}} + returnKey(), "77"},
    };
    ScanAreaWidget* area = buildArea();
    QStringList submitted;
    auto* field = new AppTextFormField(test::make<AppTextFormFieldParams>([&](AppTextFormFieldParams& p) {
        p.maxLines = 1;
        p.onFieldSubmitted = [&submitted](const QString& text) { submitted << text; };
    }));
    // Put into the area's child rather than the window, since the area reads only what is typed
    // within it.
    area->child()->layout()->addWidget(field);
    QCoreApplication::processEvents();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The area's own focus, as in the login dialog, whose code field takes no typing.
        codes.clear();
        area->requestFocus();
        send(c.keys);
        EXPECT_EQ(codes, QStringList{c.code});
        EXPECT_EQ(area->pendingText(), "");

        // A code field inside the area: the field and the area both read the code.
        codes.clear();
        submitted.clear();
        // Empties the field, which still holds the code of the row before.
        field->didChange(QString());
        field->editor()->setFocus();
        send(c.keys);
        // One burst has three results: the field's text, its submission on Enter and the area's
        // code. A key swallowed by either side would shorten one of them.
        EXPECT_EQ(field->value(), c.code);
        EXPECT_EQ(submitted, QStringList{c.code});
        EXPECT_EQ(codes, QStringList{c.code});
    }
}

TEST_F(ScanAreaWidgetTest, AFieldInsideTheAreaStillGetsWhatIsTypedIntoIt) {
    buildArea();
    inside->setFocus();
    QTest::keyClicks(inside, QStringLiteral("ab12"));
    EXPECT_EQ(inside->text(), "ab12") << "the area consumed a key";
    QTest::keyClick(inside, Qt::Key_Return);
    // The field keeps the small letters as typed while the area hands on capitals from the same
    // keys.
    EXPECT_EQ(codes, (QStringList{"AB12"}));

    // Keys typed outside the area are not read.
    outside->setFocus();
    QTest::keyClicks(outside, QStringLiteral("77"));
    QTest::keyClick(outside, Qt::Key_Return);
    EXPECT_EQ(codes, (QStringList{"AB12"}));
    EXPECT_EQ(outside->text(), "77");
}

TEST_F(ScanAreaWidgetTest, WithoutOnScanEachEndingKeyOnlyClearsThePendingText) {
    ScanAreaWidget* area = buildArea(false);
    area->requestFocus();
    QTest::keyClicks(area, QStringLiteral("99"));
    // Keys are gathered even with no handler to receive them; the ending key then clears them, so
    // they cannot pile up in front of later ones.
    EXPECT_EQ(area->pendingText(), "99");
    QTest::keyClick(area, Qt::Key_Return);
    EXPECT_EQ(area->pendingText(), "");
    EXPECT_TRUE(codes.isEmpty());
}

TEST_F(ScanAreaWidgetTest, AskedInputModesFollowTheFocusWithTheAreasRequestLast) {
    ScanAreaWidget* area = buildArea();
    ASSERT_FALSE(ime->modes.empty());
    EXPECT_EQ(ime->modes.front(), LanguageIme::englishIme) << "asked when the area is created";

    // A text field inside the area asks for katakana; the area's English request follows it.
    auto* field =
        new AppTextFormField(test::make<AppTextFormFieldParams>([&](AppTextFormFieldParams& p) { p.maxLines = 1; }));
    area->child()->layout()->addWidget(field);
    QCoreApplication::processEvents();
    // Cleared after the loop has turned, so requests made while the field was being added are not
    // counted with those of the focus change.
    ime->modes.clear();
    field->editor()->setFocus();
    QCoreApplication::processEvents();
    // The order matters as much as the entries: the last request is the one in force, so the
    // area's must come after the field's for scans to arrive in English mode.
    EXPECT_EQ(ime->modes,
              (std::vector<LanguageIme>{LanguageIme::japaneseHalfWidthKatakanaIme, LanguageIme::englishIme}));

    ime->modes.clear();
    outside->setFocus();
    QCoreApplication::processEvents();
    // The outside field is a plain QLineEdit, so this one request comes with the focus leaving the
    // area, and no English request may follow it.
    EXPECT_EQ(ime->modes, (std::vector<LanguageIme>{LanguageIme::japaneseHalfWidthKatakanaIme}));

    // A tap on the area's own space brings the focus back.
    ime->modes.clear();
    // The point is in the middle of the area's width, five pixels above its bottom edge.
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, QPoint(area->width() / 2, area->height() - 5));
    QCoreApplication::processEvents();
    EXPECT_TRUE(area->holdsFocus());
    EXPECT_EQ(ime->modes, (std::vector<LanguageIme>{LanguageIme::englishIme}));
}

TEST_F(ScanAreaWidgetTest, AFailedInputModeSwitchIsLoggedAndScanningGoesOn) {
    test::LogCapture log;
    // Set before the area is built, because the area already asks for a mode when it is created
    // and that request is to fail too.
    ime->fail = true;
    ScanAreaWidget* area = buildArea();
    area->requestFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(area, QStringLiteral("42"));
    QTest::keyClick(area, Qt::Key_Return);
    // Checked before the log, so the scan is seen to work whether or not the failures have been
    // reported yet.
    EXPECT_EQ(codes, (QStringList{"42"}));
    outside->setFocus();
    // The plug-in answers later, on the loop.
    const auto logged = [&log](const char* line) { return log.text().find(line) != std::string::npos; };
    // Both lines have to be in the log, and they may come in different turns of the loop, so the
    // whole text is searched again at each poll.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return logged("setLanguageIme IME Setup Failure: Failed to setup language IME") &&
                   logged("setLanguageIme: IME Setup Failure");
        },
        test::kPatienceMs))
        << log.text();
}

TEST_F(ScanAreaWidgetTest, RemovingTheAreaDropsItsPendingText) {
    ScanAreaWidget* area = buildArea();
    area->requestFocus();
    QTest::keyClicks(area, QStringLiteral("123"));
    // No ending key was sent, so 123 is still pending when the area goes. It must not be handed on
    // as a code, neither by the deletion nor in the loop turn after it.
    delete area;
    QCoreApplication::processEvents();
    EXPECT_TRUE(codes.isEmpty());
}

// A dialog over the screen holds the focus while the payment waits: a scan
// typed then is the area's, and its Enter presses none of the dialog's buttons.
TEST_F(ScanAreaWidgetTest, OverADialogTheAreaReadsTheScanAndKeepsItsEnterFromTheDialog) {
    ScanAreaWidget* area = buildArea();
    // A second window stands in for the dialog, so the focus is really outside the area's window.
    test::Stage dialog;
    int pressed = 0;
    auto* button = new FocusFilledButton([&pressed] { ++pressed; }, QStringLiteral("閉じる"));
    auto* field = new QLineEdit;
    auto* layout = new QVBoxLayout(dialog.window());
    layout->addWidget(field);
    layout->addWidget(button);
    dialog.show();

    const auto typeInto = [](QWidget* target, const QString& keys) {
        QTest::keyClicks(target, keys);
        QTest::keyClick(target, Qt::Key_Return);
    };
    // The button's click comes a moment after its Enter: the presses once
    // every click begun so far has come.
    const auto presses = [&pressed] {
        EXPECT_TRUE(test::waitPastTimers(test::kClickAnimation));
        return pressed;
    };
    button->setFocus();
    typeInto(button, QStringLiteral("4901"));
    EXPECT_TRUE(codes.isEmpty()) << "read only while asked";
    EXPECT_EQ(presses(), 1) << "without the area's reading the Enter is the button's";

    // From here the area reads keys whose focus is on the dialog's button. The same 4901 above
    // reached the button alone and its Enter pressed it.
    area->readKeysOverDialogs(true);
    QTest::keyClick(button, Qt::Key_Escape);
    QTest::keyClick(button, Qt::Key_Tab);
    // Tab may have moved the focus to another widget of the dialog, so the button takes it back
    // before the scan.
    button->setFocus();
    typeInto(button, QStringLiteral("4902"));
    EXPECT_EQ(presses(), 1) << "the scan's Enter pressed nothing";
    // Nothing is pending now, so the area lets this Enter through to the button and hands on no
    // empty code, unlike an Enter typed with the focus in the area.
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(codes, QStringList{"4902"}) << "the dialog's own keys are no part of a code";
    EXPECT_EQ(presses(), 2) << "the cashier's lone Enter did";

    field->setFocus();
    typeInto(field, QStringLiteral("77"));
    EXPECT_EQ(codes, QStringList{"4902"}) << "a text field keeps its keys";
    EXPECT_EQ(field->text(), "77");

    // Switching the reading off gives the Enter back to the button: 4903 is not read and the third
    // press is counted.
    area->readKeysOverDialogs(false);
    button->setFocus();
    typeInto(button, QStringLiteral("4903"));
    EXPECT_EQ(codes, QStringList{"4902"});
    EXPECT_EQ(presses(), 3);
}

// Refusing over dialogs: a code scanned while a dialog holds the focus goes
// to the refusal, never to the area; its Enter presses no button; keys left
// over when the focus comes back never start the next code.
TEST_F(ScanAreaWidgetTest, OverADialogARefusingAreaRefusesTheScanAndDropsWhatWasLeft) {
    ScanAreaWidget* area = buildArea();
    QStringList refused;
    // The handler is given the refused code in full. The area goes on gathering the keys over a
    // dialog, but a finished code ends here instead of in its scan handler.
    area->refuseScansOverDialogs([&refused](const QString& code) { refused << code; });
    test::Stage dialog;
    int pressed = 0;
    auto* button = new FocusFilledButton([&pressed] { ++pressed; }, QStringLiteral("閉じる"));
    auto* field = new QLineEdit;
    auto* layout = new QVBoxLayout(dialog.window());
    layout->addWidget(field);
    layout->addWidget(button);
    dialog.show();

    button->setFocus();
    test::send(test::burst(QStringLiteral("4902")) + test::returnKey());
    // A click follows its Enter with a delay, so pressed would be 0 too early to prove anything
    // without this wait.
    ASSERT_TRUE(test::waitPastTimers(test::kClickAnimation)) << "until a click the Enter began would have come";
    EXPECT_EQ(refused, QStringList{"4902"});
    EXPECT_TRUE(codes.isEmpty()) << "a refused code never reaches the area";
    EXPECT_EQ(pressed, 0) << "the scan's Enter pressed nothing";

    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("77"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(refused, QStringList{"4902"}) << "a text field keeps its keys: its dialog reads the scanner";
    EXPECT_EQ(field->text(), "77");

    button->setFocus();
    // Half a code with no ending key, to leave something pending when the focus returns to the
    // area.
    test::send(test::burst(QStringLiteral("49")));
    EXPECT_EQ(area->pendingText(), "49");
    // The dialog is a window of its own, so the area's window has to become the active one before
    // the area can hold the keyboard focus.
    area->window()->activateWindow();
    area->requestFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return area->holdsFocus(); }, test::kPatienceMs));
    EXPECT_EQ(area->pendingText(), "") << "what was typed over the dialog is dropped";
    test::send(test::burst(QStringLiteral("4903")) + test::returnKey());
    // Had the rest been kept, this code would read 494903.
    EXPECT_EQ(codes, QStringList{"4903"});
}

// A hurried second key after the Escape that closed a dialog over the area
// never joins the next scan; the same key on a page at rest is the cashier's
// and joins it as the area reads every key.
TEST_F(ScanAreaWidgetTest, AKeyOfABurstBegunOverADialogNeverJoinsTheNextScan) {
    ScanAreaWidget* area = buildArea();
    test::GuardedInput guard;
    // A press and its release without any text, so the area can only go by the key itself. That is
    // why a key it reads shows up as a name, such as Escape or Arrow Down, in front of the digits.
    const auto key = [](int code) {
        return test::Keys{{QEvent::KeyPress, code, Qt::NoModifier, QString(), false},
                          {QEvent::KeyRelease, code, Qt::NoModifier, QString(), false}};
    };
    const struct {
        const char* name;
        int key;
        // True sends the key 80 ms after the Escape that closed the dialog; false lets the input
        // settle first, so the key starts afresh.
        bool asTheDialogCloses;
        // The codes expected in order. Return on a page at rest ends a code by itself, hence the
        // empty one before 49120011; the other keys at rest are joined to the front of the scan.
        QStringList handedOn;
    } cases[] = {
        {"Escape as the dialog closes", Qt::Key_Escape, true, {"49120011"}},
        {"Tab as the dialog closes", Qt::Key_Tab, true, {"49120011"}},
        {"Enter as the dialog closes", Qt::Key_Return, true, {"49120011"}},
        {"an arrow as the dialog closes", Qt::Key_Down, true, {"49120011"}},
        {"Escape on a page at rest", Qt::Key_Escape, false, {"Escape49120011"}},
        {"Tab on a page at rest", Qt::Key_Tab, false, {"Tab49120011"}},
        {"Enter on a page at rest", Qt::Key_Return, false, {"", "49120011"}},
        {"an arrow on a page at rest", Qt::Key_Down, false, {"Arrow Down49120011"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        codes.clear();
        area->requestFocus();
        auto* dialog = new BaseDialog(stage.window(), QStringLiteral("商品の操作"), 100);
        dialog->openWith();
        ASSERT_FALSE(area->holdsFocus());
        // Settled first, so the Escape below counts as a new key press and not as part of whatever
        // came before the dialog opened.
        guard.settle();
        test::send(key(Qt::Key_Escape));
        ASSERT_TRUE(dialog->hasEnded());
        // The closing dialog gives the focus back within the Escape itself, so the next key
        // already goes to the area. This is the case under test: without the burst rule, that key
        // would be read.
        ASSERT_TRUE(area->holdsFocus());
        if (c.asTheDialogCloses) {
            guard.advance(std::chrono::milliseconds(80));
        } else {
            guard.settle();
        }
        test::send(key(c.key));
        test::send(test::burst(QStringLiteral("49120011")) + test::returnKey());
        EXPECT_EQ(codes, c.handedOn);
        // Ends the burst of this scan, so its last keys cannot be counted together with the first
        // keys of the next row.
        guard.settle();
    }
}

}  // namespace
}  // namespace pos
