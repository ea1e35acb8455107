/*
 * Clicks the keys of an on-screen keypad with the mouse and checks the text left in its
 * controller, the callbacks that can take over the editing, and the size and place of the keys.
 * The fixture holds one controller, which the keypads of a test write to; press() puts a start
 * text into it, clicks key after key and returns the text that remains. One test runs a table of
 * key sequences through amount pads and plain pads. Another records the order of the callbacks,
 * and the last compares geometry and colours with numbers worked out for a stage of fixed size.
 */
#include "design_system_widgets/numeric_keyboard/numeric_key_board.h"

#include <vector>

#include <gtest/gtest.h>
#include <QTest>

#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/design_system_fixture.h"
#include "design_system_widgets/text_fields/text_editing_controller.h"

namespace pos {
namespace {

// The controller is a fixture member so that it outlives the keypads, which get its address and
// are locals of a test body or children of a local stage.
class NumericKeyBoardTest : public test::DesignSystemTest {
protected:
    TextEditingController controller;

    // Presses `keys` on a keypad over `controller` starting from `start`; Del takes effect after the frame.
    QString press(NumericKeyBoard& keypad, const QString& start, const QStringList& keys) {
        controller.setText(start);
        for (const QString& key : keys) {
            // A label without a button is recorded as a failure and skipped, so the remaining keys
            // are still pressed and nothing null is clicked.
            CustomButton* button = keypad.key(key);
            EXPECT_NE(button, nullptr) << key.toStdString();
            if (!button) continue;
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
            // The loop turns after each key, not once at the end, so a Del has changed the text
            // before the next key acts on it: Del, Del takes 12,345 to 1,234 and then to 123.
            QCoreApplication::processEvents();
        }
        return controller.text();
    }
};

TEST_F(NumericKeyBoardTest, DigitsAndDelEditTheTextAtItsEnd) {
    struct Case {
        const char* name;
        bool money;
        // Counts digits, not characters: 12,345,678 fills a limit of 8 although it is ten
        // characters long. Rows with money false go past their 12, up to 19 digits.
        int maxLength;
        const char* start;
        QStringList keys;
        const char* shown;
    };
    // A key is taken whole or not at all: 1,234,567 has seven digits, so 00 would make nine and
    // adds not even one zero, while a single 0 makes eight and fits. Without money, Del leaves the
    // commas as they were (12,34), and the next digit regroups them (12,345).
    const Case cases[] = {
        {"grouped while typed", true, 8, "", {"1", "2", "3", "4"}, "1,234"},
        {"up to the limit", true, 8, "1,234", {"5", "6", "7", "8"}, "12,345,678"},
        {"a digit past the limit is ignored", true, 8, "12,345,678", {"9"}, "12,345,678"},
        {"00 past the limit is refused whole", true, 8, "1,234,567", {"00"}, "1,234,567"},
        {"0 within the limit", true, 8, "1,234,567", {"0"}, "12,345,670"},
        {"00 on nothing is 0", true, 8, "", {"00"}, "0"},
        {"no leading zero stays", true, 8, "", {"00", "7"}, "7"},
        {"0 then 0 is 0", true, 8, "", {"0", "0"}, "0"},
        {"twelve digits and no more", true, 12, "", {"1", "00", "00", "00", "00", "00", "0", "0"}, "100,000,000,000"},
        {"Del regroups what is left", true, 8, "1,000", {"Del"}, "100"},
        {"Del on one digit empties", true, 8, "5", {"Del"}, ""},
        {"Del on nothing changes nothing", true, 8, "", {"Del"}, ""},
        {"Del twice", true, 8, "12,345", {"Del", "Del"}, "123"},
        {"a text that is no amount takes no digit", true, 8, "12a", {"4"}, "12a"},
        {"Del on a text that is no amount empties it", true, 8, "1-5", {"Del"}, ""},
        {"plain pad: Del only drops the last character", false, 12, "12,345", {"Del"}, "12,34"},
        {"plain pad: digits are grouped too", false, 12, "12,34", {"5"}, "12,345"},
        {"plain pad: no limit but int64", false, 12, "9,223,372,036,854,775,80", {"7"}, "9,223,372,036,854,775,807"},
        {"plain pad: past int64 the key is ignored",
         false,
         12,
         "9,223,372,036,854,775,807",
         {"0"},
         "9,223,372,036,854,775,807"},
        {"AC empties", true, 8, "1,234", {"AC"}, ""},
        {"OK changes nothing", true, 8, "1,234", {"OK"}, "1,234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own keypad, as the mode and the limit are given at construction; the
        // controller is shared and gets the row's start text in press().
        NumericKeyBoard keypad(test::make<NumericKeyBoard::Params>([&](NumericKeyBoard::Params& p) {
            p.controller = &controller;
            p.isMoneyInput = c.money;
            p.maxLength = c.maxLength;
        }));
        // The keypad is not shown here, so it is given a size by hand before its keys are clicked
        // at their centres.
        keypad.resize(400, 470);
        EXPECT_EQ(press(keypad, c.start, c.keys), c.shown);
    }
}

TEST_F(NumericKeyBoardTest, OwnersHandlersReplaceTheKeypadsEditing) {
    std::vector<QString> calls;
    NumericKeyBoard keypad(test::make<NumericKeyBoard::Params>([&](NumericKeyBoard::Params& p) {
        p.controller = &controller;
        p.isMoneyInput = true;
        p.onKey = [&](const QString& key) { calls.push_back("key " + key); };
        p.onActionKey = [&] { calls.push_back("action"); };
        p.onOk = [&] { calls.push_back("ok"); };
        p.onDelete = [&] { calls.push_back("delete"); };
        p.onClear = [&] { calls.push_back("clear"); };
    }));
    keypad.resize(400, 470);
    // Seven editing and action steps later the text is still 1,234, because the handlers only
    // record and the keypad leaves the editing to them.
    EXPECT_EQ(press(keypad, "1,234", {"00", "7", "Del", "AC", "OK"}), "1,234");
    // AC and OK each report the action first and then their own handler, so five keys give seven
    // calls; Del and the digits report no action.
    EXPECT_EQ(calls, (std::vector<QString>{"key 00", "key 7", "delete", "action", "clear", "action", "ok"}));

    // Without onClear, AC still calls onActionKey first, then empties the text.
    calls.clear();
    NumericKeyBoard plain(test::make<NumericKeyBoard::Params>([&](NumericKeyBoard::Params& p) {
        p.controller = &controller;
        // The text is read inside the callback, so the 55 in the record proves that the emptying
        // comes after the call.
        p.onActionKey = [&] { calls.push_back("action with " + controller.text()); };
    }));
    plain.resize(400, 470);
    EXPECT_EQ(press(plain, "55", {"AC"}), "");
    EXPECT_EQ(calls, (std::vector<QString>{"action with 55"}));
}

TEST_F(NumericKeyBoardTest, KeysAreSquaresCentredInTheGivenArea) {
    test::Stage stage(QSize(600, 500));
    auto* keypad = new NumericKeyBoard(test::make<NumericKeyBoard::Params>([&](NumericKeyBoard::Params& p) {
                                           p.controller = &controller;
                                           p.isMoneyInput = true;
                                       }),
                                       stage.window());
    keypad->setGeometry(0, 0, 600, 500);
    stage.show();
    // S = min(600, 0.85 x 500) = 425; a key is S x 0.8 / 4 = 85, a gap S x 0.2 / 5 = 17.
    EXPECT_DOUBLE_EQ(keypad->keySide(), 85);
    const QRect seven = keypad->key("7")->geometry();
    // The square is centred, so 87.5 is left over at the sides and 37.5 above; with the gap of 17
    // that is 104.5 and 54.5, which qRound takes up to 105 and 55.
    EXPECT_EQ(seven, QRect(qRound((600 - 425) / 2.0 + 17), qRound((500 - 425) / 2.0 + 17), 85, 85));
    // A double key also covers the gap between the two places it fills: 85 + 17 + 85 = 187.
    EXPECT_EQ(keypad->key("00")->geometry().width(), 85 * 2 + 17);
    EXPECT_EQ(keypad->key("OK")->geometry().height(), 85 * 2 + 17);
    EXPECT_EQ(keypad->key("OK")->geometry().top(), keypad->key("3")->geometry().top());
    EXPECT_EQ(keypad->key("Del")->labelColor(), QColor::fromRgba(0xFFDC333C));
    EXPECT_EQ(keypad->key("OK")->labelColor(), QColor::fromRgba(0xFF2196F3));
    // The label follows the key's size: 85 x 0.75 = 63.75, rounded to 64 pixels.
    EXPECT_EQ(keypad->key("5")->labelStyle().font().pixelSize(), qRound(85 * 0.75));
    controller.setText("1,234,567");
    test::savePng(stage.window(), QStringLiteral("numeric_key_board"));
}

}  // namespace
}  // namespace pos
