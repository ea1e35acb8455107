/*
 * Checks how the opening page turns a typed float and a chosen day into the register's stored
 * opening, and where the window goes afterwards. Most tests use open(), which shows the section
 * alone: they enter an amount, press the button, wait with ended(), and compare the register row,
 * the message and navigationSeen. The double-tap tests use openingWindow() instead, because there
 * the NavigationSwitch has to replace the opening section with the check-in list under the same
 * point of the screen. Tests that loop over cases reset the row and the navigation state
 * themselves.
 */
#include "presentation/pages/store_operation/opening_process_store_page.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/numeric_keyboard/numeric_key_board.h"
#include "design_system_widgets/text_fields/app_text_form_field.h"
#include "design_system_widgets/text_fields/text_editing_controller.h"
#include "presentation/navigator/main_navigator.h"
#include "presentation/navigator/navigation_switch.h"
#include "presentation/navigator/opening_store_navigator.h"
#include "presentation/navigator/route_names.h"
#include "presentation/pages/app/app_screens.h"
#include "presentation/pages/shell_ui_fixture.h"
#include "presentation/pages/store_operation/check_in_list_page.h"
#include "support/guarded_input.h"
#include "support/window_taps.h"
#include "utils/notification/overlay_support.h"

namespace pos {
namespace {

using Nav = AuthNavigationState;

// The opening section as the window shows it: the overlays over its navigator,
// whose first page is the opening page.
class OpeningProcessStorePageTest : public test::ShellUiTest {
protected:
    void SetUp() override {
        ShellUiTest::SetUp();
        S::load(Locale{"ja", std::nullopt, std::nullopt});
    }

    // Can be called again within a test: the previous wrapper is deleted first, and navigator and
    // page are set to the new section's. Widgets kept from an earlier call are invalid after that.
    OpeningProcessStorePage* open() {
        delete wrapper;
        auto* section = new OpeningStoreNavigator(
            std::make_shared<const ShellScreens>(withShellPages(ShellScreens::placeholders(), scope)));
        wrapper = new OverlaySupportWrapper(section, stage.window());
        wrapper->setGeometry(stage.window()->rect());
        wrapper->show();
        stage.show();
        navigator = section->navigator();
        page = qobject_cast<OpeningProcessStorePage*>(navigator->currentPage());
        EXPECT_NE(page, nullptr);
        settleUi();
        return page;
    }

    // Sets the text through the field's controller, without keystrokes, so amounts such as "12a"
    // reach the check as they are.
    void type(const QString& text) { page->amount()->setText(text); }
    // One click per character, so "00" is two presses of the 0 key.
    void press(const QString& keys) {
        for (const QChar key : keys) page->keypad()->key(QString(key))->click();
    }
    void checkPeripherals() { page->checkPeripheralsButton()->click(); }
    // Empty when the field shows no message.
    std::optional<QString> fieldMessage() { return page->amountField()->errorText(); }
    bool loadingShown() { return wrapper->entryCount() > 0; }
    // The opening's store has ended, one way or the other.
    bool ended() {
        // Also true at once when nothing is being stored, as when the amount was refused; it says
        // that storing is over, not that it succeeded.
        return waitFor([this] { return !page->cubit().state().isStoring; });
    }

    QString text(const std::string& value) { return QString::fromStdString(value); }

    // The window as the program builds it, on the opening section, with a float of 5,000 typed.
    NavigationSwitch* openingWindow() {
        // The window is a child of the stage and stays until the test deletes it or the stage
        // goes. Navigation is moved to the opening only after the window is shown, and the wait
        // makes sure that section is in place before its page is looked up.
        auto* window = new NavigationSwitch(
            appNavigation, std::make_shared<const ShellScreens>(withShellPages(ShellScreens::placeholders(), scope)),
            stage.window());
        window->setGeometry(stage.window()->rect());
        window->show();
        stage.show();
        appNavigation->show(Nav::opening);
        EXPECT_TRUE(waitFor([&] { return window->shownState() == Nav::opening; }));
        auto* opening = qobject_cast<OpeningStoreNavigator*>(window->content());
        EXPECT_NE(opening, nullptr);
        if (!opening) return window;
        page = qobject_cast<OpeningProcessStorePage*>(opening->navigator()->currentPage());
        EXPECT_NE(page, nullptr);
        if (page) page->amount()->setText(QStringLiteral("5,000"));
        settleUi();
        return window;
    }
    // The centre of the button in the stage window's coordinates. It has to be taken before the
    // first tap, while the opening section and its button still exist.
    QPoint checkPeripheralsAt(NavigationSwitch* window) const {
        CustomButton* check = page->checkPeripheralsButton();
        EXPECT_TRUE(window->isAncestorOf(check));
        return check->mapTo(stage.window(), check->rect().center());
    }
    // The check-in list the stored opening leads to, while it is still the page shown.
    CheckInListPage* checkInList(NavigationSwitch* window) {
        // Null when the window has not reached the authorized section in time or shows another
        // kind of content, so callers assert on the result before using it.
        if (!waitFor([&] { return window->shownState() == Nav::authorized; })) return nullptr;
        auto* section = qobject_cast<MainNavigator*>(window->content());
        if (!section) return nullptr;
        // The route is compared before the cast, so a list that was already left is reported as a
        // pressed Continue and not merely as a null page.
        EXPECT_EQ(section->navigator()->currentRouteName(), QString::fromLatin1(routes::checkInListPage))
            << "Continue was pressed";
        return qobject_cast<CheckInListPage*>(section->navigator()->currentPage());
    }

    OverlaySupportWrapper* wrapper = nullptr;
    Navigator* navigator = nullptr;
    OpeningProcessStorePage* page = nullptr;
};

// An empty field, a zero and an unreadable amount each have their own message. Grouping commas are
// dropped before the value is read: "0,000" counts as zero and "1,234" is stored as 1234. The
// upper limit is inclusive: 100,000,000 is stored while 100,000,001 gets the message for
// unreadable amounts, as do twenty nines, which would not fit an int64_t.
TEST_F(OpeningProcessStorePageTest, TheFloatIsReadOnceForItsMessageAndWhatIsStored) {
    configureRegister();
    const S& s = S::current();
    struct Case {
        const char* typed;
        std::optional<std::string> message;
        std::optional<int64_t> stored;
    };
    const Case cases[] = {
        {"", s.err_com_001(), std::nullopt},
        {"0", s.err_pos_002(), std::nullopt},
        {"0,000", s.err_pos_002(), std::nullopt},
        {"12a", s.err_com_002(), std::nullopt},
        {"1.5", s.err_com_002(), std::nullopt},
        {"-5", s.err_com_002(), std::nullopt},
        {"99999999999999999999", s.err_com_002(), std::nullopt},
        {"100,000,001", s.err_com_002(), std::nullopt},
        {"100,000,000", std::nullopt, 100'000'000},
        {"1,234", std::nullopt, 1'234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Clears what an earlier case may have stored; otherwise the null check of a refused
        // amount could fail on an old value.
        changeRegisterRow("UPDATE pos SET exchange_money = NULL, store_opening_date = NULL");
        appNavigation->show(Nav::opening);
        // Cleared after the return to the opening, so that this change is not counted as the
        // result of the press.
        navigationSeen.clear();
        open();
        type(QString::fromUtf8(c.typed));
        checkPeripherals();
        ASSERT_TRUE(ended());
        settleUi();
        EXPECT_EQ(fieldMessage(), c.message ? std::optional<QString>(text(*c.message)) : std::nullopt);
        if (std::string(c.typed) == "0") test::savePng(stage.window(), QStringLiteral("opening_process_store_zero"));
        const Json row = registerRow();
        if (c.stored) {
            EXPECT_EQ(row["exchange_money"], *c.stored);
            EXPECT_EQ(row["opening"], "2024-03-01 00:00:00") << "today, chosen at the start";
            EXPECT_EQ(navigationSeen, std::vector<Nav>{Nav::authorized});
        } else {
            EXPECT_TRUE(row["exchange_money"].is_null()) << "a float that cannot be read is never stored as 0";
            EXPECT_TRUE(navigationSeen.empty());
            EXPECT_EQ(navigator->depth(), 1) << "the page stays";
        }
    }
}

// Two days are offered, yesterday and today, with today selected; yesterday is 2024/02/29 because
// the year is a leap year. The test picks the first entry to show that the stored day is the
// chosen one and not the default.
TEST_F(OpeningProcessStorePageTest, TheKeypadEntersTheFloatAndTheChosenDayIsStored) {
    configureRegister();
    open();
    EXPECT_EQ(page->amount()->text(), QStringLiteral("0"));
    EXPECT_EQ(page->date()->options(), (QStringList{QStringLiteral("2024/02/29"), QStringLiteral("2024/03/01")}));
    EXPECT_EQ(page->date()->selected(), QStringLiteral("2024/03/01"));
    test::savePng(stage.window(), QStringLiteral("opening_process_store"));

    // Zeros on top of the initial 0 leave a single 0, and the next digit replaces it. Of the nine
    // digits pressed after that, eight are kept.
    press(QStringLiteral("00"));
    EXPECT_EQ(page->amount()->text(), QStringLiteral("0"));
    press(QStringLiteral("123456789"));
    EXPECT_EQ(page->amount()->text(), QStringLiteral("12,345,678")) << "a ninth digit is ignored";
    page->date()->box()->setCurrentIndex(0);
    test::savePng(stage.window(), QStringLiteral("opening_process_store_entered"));

    checkPeripherals();
    ASSERT_TRUE(ended());
    settleUi();
    EXPECT_EQ(registerRow()["exchange_money"], 12'345'678);
    EXPECT_EQ(registerRow()["opening"], "2024-02-29 00:00:00");
    EXPECT_EQ(navigationSeen, std::vector<Nav>{Nav::authorized});
    EXPECT_EQ(navigator->depth(), 1) << "the check-in list is the next section's: none is pushed here";
    EXPECT_FALSE(loadingShown());
}

// The float starts at 0: a typed amount replaces it wherever the cursor stands.
TEST_F(OpeningProcessStorePageTest, AFloatTypedOverTheZeroReplacesIt) {
    configureRegister();
    open();
    // Real key events need the line edit inside the field, where the cursor can be placed; type()
    // would go around it.
    auto* line = qobject_cast<QLineEdit*>(page->amountField()->editor());
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(page->amount()->text(), QStringLiteral("0"));
    line->setFocus();
    // In front of the zero is the telling position: plain insertion would make "50000" there,
    // shown as 50,000, instead of 5,000.
    line->setCursorPosition(0);
    QTest::keyClicks(line, QStringLiteral("5000"));
    EXPECT_EQ(page->amount()->text(), QStringLiteral("5,000"));
    checkPeripherals();
    ASSERT_TRUE(ended());
    EXPECT_EQ(registerRow()["exchange_money"], 5'000);
}

// Two ways to fail: an update that raises an error in the database, and a register without a row
// to update. Both have to end in the same message, with the page kept and the button usable again.
TEST_F(OpeningProcessStorePageTest, AnOpeningThatIsNotStoredShowsItsMessageAndStays) {
    const struct {
        const char* name;
        bool registerRow;
    } cases[] = {
        {"the database refuses the update", true},
        {"the register has no row", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case without a row, so the second one does not inherit the register that the
        // first configured.
        exec("DELETE FROM pos");
        if (c.registerRow) {
            configureRegister();
            committed(
                "CREATE FUNCTION refuse_update() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$"
                " LANGUAGE plpgsql");
            // Added after configureRegister(), so setting up the register is not refused. An
            // exception raised before the update aborts the statement, which leaves exchange_money
            // null.
            committed(
                "CREATE TRIGGER refuse_update BEFORE UPDATE ON pos FOR EACH ROW EXECUTE FUNCTION refuse_update()");
        }
        navigationSeen.clear();
        open();
        press(QStringLiteral("5000"));
        checkPeripherals();
        ASSERT_TRUE(ended());
        settleUi();
        EXPECT_TRUE(page->failure()->isVisible());
        EXPECT_EQ(page->failure()->text(), text(S::current().err_com_007()));
        EXPECT_FALSE(page->failure()->text().contains(QStringLiteral("refused"))) << "no raw failure on screen";
        EXPECT_FALSE(loadingShown()) << "the loading indicator goes away";
        EXPECT_TRUE(page->checkPeripheralsButton()->isEnabled());
        EXPECT_TRUE(navigationSeen.empty()) << "an opening that was not stored does not finish";
        EXPECT_FALSE(page->cubit().state().isNext());
        EXPECT_EQ(navigator->depth(), 1);
        if (c.registerRow) {
            test::savePng(stage.window(), QStringLiteral("opening_process_store_failed"));
            EXPECT_TRUE(registerRow()["exchange_money"].is_null());
            // The trigger goes before its function: PostgreSQL refuses to drop a function that a
            // trigger still depends on.
            committed("DROP TRIGGER refuse_update ON pos");
            committed("DROP FUNCTION refuse_update()");
            // The cashier presses again once the database is back.
            checkPeripherals();
            // The amount is not entered again, so storing 5000 now shows that the page kept it
            // through the failure.
            ASSERT_TRUE(ended());
            settleUi();
            EXPECT_EQ(registerRow()["exchange_money"], 5000);
            EXPECT_EQ(navigationSeen, std::vector<Nav>{Nav::authorized});
            EXPECT_FALSE(page->failure()->isVisible());
        } else {
            // A count of 0 rules out that the opening created the missing row by itself.
            EXPECT_EQ(count("pos"), 0) << "nothing is stored without the register's row";
        }
    }
}

// Counts updates in the database, since two openings with the same amount would leave a row that
// looks like one. The trigger adds a line to pos_updates for every updated row of pos, and it is
// created after configureRegister() so that setting up is not counted.
TEST_F(OpeningProcessStorePageTest, ADoublePressStoresOneOpening) {
    configureRegister();
    committed("CREATE TABLE pos_updates (n int)");
    committed(
        "CREATE FUNCTION count_update() RETURNS trigger AS $$ BEGIN INSERT INTO pos_updates VALUES (1); RETURN NEW;"
        " END $$ LANGUAGE plpgsql");
    committed("CREATE TRIGGER count_update AFTER UPDATE ON pos FOR EACH ROW EXECUTE FUNCTION count_update()");
    open();
    press(QStringLiteral("3000"));
    checkPeripherals();
    EXPECT_FALSE(page->checkPeripheralsButton()->isEnabled()) << "taken at the press";
    EXPECT_TRUE(loadingShown());
    test::savePng(stage.window(), QStringLiteral("opening_process_store_loading"));
    checkPeripherals();
    // Calls the holder directly, because the disabled button would keep a second press from
    // getting that far; false means that the call was not taken.
    EXPECT_FALSE(page->cubit().editUserInfo(3000)) << "the holder itself ignores a press while it stores";
    ASSERT_TRUE(ended());
    settleUi();
    EXPECT_EQ(count("pos_updates"), 1);
    EXPECT_EQ(navigationSeen, std::vector<Nav>{Nav::authorized});
}

// The second tap of a double tap on "Check peripherals" lands where the
// check-in list's "Continue" stands once the opening is stored: it never
// presses it, so the device check runs and the list waits for the cashier.
TEST_F(OpeningProcessStorePageTest, ADoubleTapOnCheckPeripheralsNeverPressesTheCheckListsContinue) {
    configureRegister();
    test::GuardedInput guard;
    NavigationSwitch* window = openingWindow();
    // Lets the guard come to rest before the first tap, so the tap counts as a deliberate press on
    // a page already seen.
    guard.settle();

    const QPoint at = checkPeripheralsAt(window);
    // Looks up the widget at each tap, so the same point first meets Check peripherals and later
    // whatever has taken its place. A failed ASSERT_NE leaves only the lambda; the test itself
    // goes on.
    const auto tapAt = [&] {
        QWidget* under = stage.window()->childAt(at);
        ASSERT_NE(under, nullptr);
        QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(stage.window(), at));
    };
    tapAt();
    CheckInListPage* list = checkInList(window);
    ASSERT_NE(list, nullptr);
    // Taken from the list before the second tap, so that the navigator can still be asked for its
    // page if the list has been replaced.
    Navigator* main = Navigator::of(list);
    settleUi();
    QWidget* under = stage.window()->childAt(at);
    // Without this condition the test would pass for the wrong reason: a second tap that misses
    // Continue could not press it anyway.
    ASSERT_TRUE(under == list->continueButton() || list->continueButton()->isAncestorOf(under))
        << "Continue stands where Check peripherals stood";
    // The second tap, as fast as a finger taps twice, where the first was.
    guard.advance(std::chrono::milliseconds(150));
    tapAt();
    settleUi();
    EXPECT_FALSE(list->cubit().state().isSyncData) << "the second tap pressed Continue";
    EXPECT_EQ(main->currentPage(), list);
    EXPECT_TRUE(waitFor([&] { return !list->cubit().state().isLoading; })) << "the device check runs";
    EXPECT_EQ(registerRow()["exchange_money"], 5'000);

    // The cashier's own press, once the list is seen, goes on.
    guard.settle();
    // The counterpart of the second tap: the same point, after the guard has settled, does press
    // Continue. This shows that the earlier tap was turned away for its timing and not for its
    // place.
    tapAt();
    EXPECT_TRUE(waitFor([&] { return main->currentRouteName() == QString::fromLatin1(routes::mainMenuPage); }));
}

// The same double tap as the window system reports it, its taps sent 80 ms
// apart: Qt hands the second to the widgets as a double click alone. Seen
// while the opening is still being stored, it falls on the loading overlay;
// seen only once the check-in list has come (it waited behind the switch),
// it never presses "Continue".
TEST_F(OpeningProcessStorePageTest, ADoubleTapFromTheWindowSystemNeverPressesTheCheckListsContinue) {
    configureRegister();
    // Both rounds send the taps with the same spacing and differ in when the second is delivered:
    // right away, or after the switch with the guard's clock moved on by 250 ms.
    for (const bool seenAfterTheSwitch : {false, true}) {
        SCOPED_TRACE(seenAfterTheSwitch ? "seen after the switch" : "seen while storing");
        // Clears the float of the round before, so that the 5,000 found at the end was stored by
        // this round's first tap.
        changeRegisterRow("UPDATE pos SET exchange_money = NULL, store_opening_date = NULL");
        test::GuardedInput guard;
        NavigationSwitch* window = openingWindow();
        guard.settle();

        const QPoint at = checkPeripheralsAt(window);
        test::WindowTaps taps(stage.window());
        taps.tap(at, test::WindowTaps::kApart);
        if (seenAfterTheSwitch) {
            // The second tap is sent only after this wait, so it meets the check-in list and no
            // longer the opening section.
            ASSERT_TRUE(waitFor([&] { return window->shownState() == Nav::authorized; }));
            guard.advance(std::chrono::milliseconds(250));  // the check-in list took its time to build
        }
        taps.tap(at, 80);
        CheckInListPage* list = checkInList(window);
        ASSERT_NE(list, nullptr);
        settleUi();
        EXPECT_FALSE(list->cubit().state().isSyncData) << "the second tap pressed Continue";
        EXPECT_EQ(Navigator::of(list)->currentPage(), list);
        EXPECT_TRUE(waitFor([&] { return !list->cubit().state().isLoading; })) << "the device check runs";
        EXPECT_EQ(registerRow()["exchange_money"], 5'000);
        // Deleted before navigation returns to the opening, so the old window does not follow the
        // change and build a section next to the one of the next round.
        delete window;
        appNavigation->show(Nav::opening);
        settleUi();
    }
}

// A float is entered but never confirmed, so there is something that Return could wrongly store.
TEST_F(OpeningProcessStorePageTest, ReturnLogsTheCashierOutAndStoresNoOpening) {
    configureRegister();
    openSession();
    saveLogin(test::kCashierCode);
    // Emptied after the session is set up, so a null at the end means that no opening was stored.
    changeRegisterRow("UPDATE pos SET exchange_money = NULL, store_opening_date = NULL");
    appNavigation->show(Nav::opening);
    navigationSeen.clear();
    open();
    press(QStringLiteral("5000"));
    page->returnButton()->click();
    // Waits for the navigation change instead of ended(), since nothing is being stored here and
    // ended() would return at once.
    ASSERT_TRUE(waitFor([this] { return !navigationSeen.empty(); }));
    settleUi();
    // The exact list also rules out a passing step to the authorized section on the way out.
    EXPECT_EQ(navigationSeen, std::vector<Nav>{Nav::unAuthorized});
    EXPECT_TRUE(registerRow()["user_id"].is_null()) << "the session has ended";
    EXPECT_TRUE(registerRow()["exchange_money"].is_null());
    EXPECT_FALSE(local->isAuthorized());
}

}  // namespace
}  // namespace pos
