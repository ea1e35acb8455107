/*
 * These UI tests drive the withdrawal page from typed amount to stored database row, inside a real
 * navigator with a menu at its bottom. The fixture prepares the register, session and activity log
 * first, because a stored row refers to them; each test then opens the page, enters an amount by
 * keypad or controller and presses a button. Saving finishes later than the press, so tests wait
 * for the menu or a notice before they count rows. Loops reuse one navigator and one database, so
 * each pass has to close its notices and allow for rows that earlier passes left.
 */
#include "presentation/pages/withdrawal/withdrawal_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QInputMethodEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include "application/register/activity_logs_service.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/app_dialog_loading.h"
#include "design_system_widgets/dialogs/base_dialog.h"
#include "design_system_widgets/numeric_keyboard/numeric_key_board.h"
#include "design_system_widgets/text_fields/app_text_form_field.h"
#include "design_system_widgets/text_fields/text_editing_controller.h"
#include "presentation/navigator/navigator.h"
#include "presentation/pages/shell_ui_fixture.h"

namespace pos {
namespace {

// The withdrawal page pushed over a main menu, as the menu's option does,
// with a cashier logged in: a register row, its activity log and an open
// working period.
class WithdrawalPageTest : public test::ShellUiTest {
protected:
    // The order matters: the base fixture comes first, the register gives the id that the activity
    // log needs, and the navigator must exist before the stage is shown and a page can be pushed.
    void SetUp() override {
        ShellUiTest::SetUp();
        posId = configureRegister();
        openSession();
        service<ActivityLogsService>().update(posId, 1, 1);
        navigator = new Navigator(
            [](const RouteSettings&) {
                // The object name is what backOnMenu() looks for. The factory may run more than
                // once, so several pages can carry it.
                auto* menu = new QWidget;
                menu->setObjectName(QStringLiteral("menu"));
                return menu;
            },
            QStringLiteral("MainMenuPage"), stage.window());
        navigator->setGeometry(stage.window()->rect());
        stage.show();
    }

    // Pushes a fresh page and lets the UI settle. The check here is a non-fatal EXPECT, so a test
    // goes on even if the page did not come to the front.
    WithdrawalPage* open() {
        page = new WithdrawalPage(scope.storeDay);
        navigator->pushPage(page);
        settleUi();
        EXPECT_EQ(navigator->currentPage(), page.data());
        return page;
    }

    // Clicks one key per character, so "12500" is five presses. The "00" key cannot be reached
    // this way; press() takes a whole label.
    void pressKeys(const QString& keys) {
        for (const QChar key : keys) page->keypad()->key(QString(key))->click();
    }
    void press(const char* label) {
        page->keypad()->key(QString::fromLatin1(label))->click();
        QCoreApplication::processEvents();  // Del acts once the frame is drawn
    }
    // Japanese text arrives as the input method's committed string.
    void typeNote(const QString& note) {
        // The event goes straight to the inner editor, since a committed string is delivered to
        // the widget that edits the text and not to the field around it.
        QWidget* editor = page->noteField()->editor();
        editor->setFocus();
        QInputMethodEvent event;
        event.setCommitString(note);
        QApplication::sendEvent(editor, &event);
    }
    QString amount() const { return page->numberController()->text(); }

    // True for any page named "menu", whether the page was popped off the first menu or a new menu
    // was pushed over it. A test that must tell these apart checks the navigator's depth too.
    bool backOnMenu() {
        return waitFor([this] { return navigator->currentPage()->objectName() == QStringLiteral("menu"); });
    }
    // The notice over the window, by its name; null when none is open.
    static BaseDialog* notice(const char* name) {
        BaseDialog* open = openDialog<BaseDialog>();
        return open && open->objectName() == QString::fromLatin1(name) ? open : nullptr;
    }
    // Joins the text of every label in the dialog, so a caller can search for a message without
    // knowing which label holds it.
    static QString noticeText(BaseDialog* dialog) {
        QStringList texts;
        for (QLabel* label : dialog->findChildren<QLabel*>()) texts << label->text();
        return texts.join(QLatin1Char('|'));
    }

    int64_t withdrawals() { return count("withdrawal"); }
    // Reads the row with the highest id, so at least one withdrawal must be stored. The ids are
    // cast to text to compare with the strings the services hand out.
    Json lastWithdrawal() {
        return committed(
            "SELECT user_code, withdraw_money, pos_id::text AS pos, activity_log_id::text AS log, note,"
            " activity_log_user_link_id::text AS link FROM withdrawal ORDER BY id DESC LIMIT 1")[0];
    }

    std::string posId;
    Navigator* navigator = nullptr;
    // A QPointer turns null when the page is destroyed, which lets a test ask whether the page is
    // still alive.
    QPointer<WithdrawalPage> page;
};

TEST_F(WithdrawalPageTest, ConfirmationStoresOneRowForADoublePressAndBringsUpTheMenu) {
    open();
    EXPECT_EQ(page->staffName()->text(), QStringLiteral("レジ係"));
    pressKeys(QStringLiteral("12500"));
    EXPECT_EQ(amount(), QStringLiteral("12,500"));
    typeNote(QStringLiteral("両替用"));
    test::saveOverPng(stage.window(), page, QStringLiteral("withdrawal_page"));

    page->confirmButton()->click();
    EXPECT_TRUE(AppDialogLoading::isShown()) << "the overlay covers the page while the row is stored";
    EXPECT_FALSE(page->confirmButton()->isEnabled());
    // A disabled button ignores click(), so this press ends at the button. The call below goes
    // round the button and shows that the cubit itself refuses a second save while one is running.
    page->confirmButton()->click();
    page->cubit().saveWithdrawal("12,500", "");  // a press that reached the holder anyway

    // Fatal on purpose: the row, the notice and the depth below mean nothing until the save has
    // ended.
    ASSERT_TRUE(backOnMenu());
    settleUi();
    EXPECT_EQ(withdrawals(), 1) << "two presses, one row";
    EXPECT_FALSE(AppDialogLoading::isShown());
    // Three pages: the first menu, the withdrawal page and the second menu above it.
    EXPECT_EQ(navigator->depth(), 3) << "the main menu comes up over the page";
    EXPECT_TRUE(page) << "the page stays beneath the menu";
    BaseDialog* done = notice("withdrawalStored");
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(noticeText(done).contains(QStringLiteral("12,500"))) << noticeText(done).toStdString();
    test::saveOverPng(stage.window(), done, QStringLiteral("withdrawal_stored"));

    // The row must point at the register's current log and at the current user link, so both are
    // read from the service and not written out here.
    const auto log = service<ActivityLogsService>().getCurrent();
    const auto link = service<ActivityLogsService>().getCurrentActivityLogUser();
    const Json row = lastWithdrawal();
    EXPECT_EQ(row["withdraw_money"], 12500);
    EXPECT_EQ(row["user_code"], test::kCashierCode);
    EXPECT_EQ(row["pos"], posId);
    EXPECT_EQ(row["log"], log->uuidRM.value());
    EXPECT_EQ(row["link"], link.uuidRM.value());
    EXPECT_EQ(row["note"], "両替用");
}

// The message under the field and what is stored come from one reading.
TEST_F(WithdrawalPageTest, TheTypedAmountGivesTheFieldsMessageOrTheStoredAmount) {
    const std::string empty = S::current().err_com_001();
    const std::string unreadable = S::current().err_com_002();
    const std::string zero = S::current().err_pos_002();
    // The cases mark the edges of a readable amount. 100,000,000 is stored and 100,000,001 is
    // refused, so the limit itself is allowed. Twenty nines do not fit in 64 bits and must be
    // refused, not wrapped round. "0,000" counts as zero once its comma is gone, while a single
    // space is unreadable and not empty.
    const struct {
        const char* text;
        std::string message;  // empty: stored
        int64_t stored;
    } cases[] = {
        {"", empty, 0},
        {" ", unreadable, 0},
        {"0", zero, 0},
        {"0,000", zero, 0},
        {"12a", unreadable, 0},
        {"-5", unreadable, 0},
        {"100,000,001", unreadable, 0},
        {"99999999999999999999", unreadable, 0},
        {"100,000,000", "", 100'000'000},
        {"1,234", "", 1234},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Rows of earlier cases stay in the table, so each case compares with the count it started
        // from.
        const int64_t before = withdrawals();
        open();
        // Set through the controller because the keypad has no letters or minus sign and stops at
        // eight digits, so it could not produce most of these texts.
        page->numberController()->setText(QString::fromUtf8(c.text));
        page->confirmButton()->click();
        settleUi();
        if (c.message.empty()) {
            ASSERT_TRUE(backOnMenu());
            EXPECT_EQ(withdrawals(), before + 1);
            EXPECT_EQ(lastWithdrawal()["withdraw_money"], c.stored);
            // The notice would otherwise still be open over the page of the next case.
            notice("withdrawalStored")->finish(std::nullopt);
        } else {
            EXPECT_EQ(page->amountField()->errorText(), QString::fromStdString(c.message));
            if (std::string(c.text) == "12a") test::savePng(page, QStringLiteral("withdrawal_page_refused_amount"));
            EXPECT_EQ(withdrawals(), before) << "never stored as 0";
            EXPECT_EQ(navigator->currentPage(), page.data()) << "the page stays for a new amount";
            EXPECT_FALSE(AppDialogLoading::isShown());
            // Clears the refused text first, so that the 5 stands alone and is not added to
            // something like "12a".
            press("AC");
            pressKeys(QStringLiteral("5"));
            EXPECT_EQ(page->amountField()->errorText(), std::nullopt) << "a readable amount clears the message";
            // A refused case leaves its page on top; popping it brings back the menu beneath for
            // the next pass.
            navigator->pop();
        }
        settleUi();
    }
}

TEST_F(WithdrawalPageTest, AWithdrawalThatWasNotStoredShowsWhyAndStaysOnThePage) {
    const struct {
        const char* name;
        // The constraint accepts only negative amounts, so the 3000 typed below breaks it.
        // PostgreSQL also checks existing rows when a constraint is added, so the table must hold
        // no positive amount at that point.
        std::string breakIt;  // SQL that makes the save fail
        std::string mendIt;
        std::string message;
        bool sameOutcomeAgain;  // the page read no one on duty when it opened
    } cases[] = {
        {"the database refuses the row", "ALTER TABLE withdrawal ADD CONSTRAINT refuse CHECK (withdraw_money < 0)",
         "ALTER TABLE withdrawal DROP CONSTRAINT refuse", S::current().err_com_007(), false},
        {"nobody on duty: no open working period", "UPDATE activity_log_user_links SET end_working_time = now()",
         "UPDATE activity_log_user_links SET end_working_time = NULL", S::current().general_error_message(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Broken before the page opens, because the second case depends on what the page reads
        // while opening.
        exec(c.breakIt);
        open();
        pressKeys(QStringLiteral("3000"));
        page->confirmButton()->click();
        BaseDialog* failure = nullptr;
        // The lambda also stores the dialog it finds, so the checks below use the very notice that
        // ended the wait.
        ASSERT_TRUE(waitFor([&] { return (failure = notice("withdrawalFailure")) != nullptr; }));
        settleUi();
        EXPECT_TRUE(noticeText(failure).contains(QString::fromStdString(c.message)))
            << noticeText(failure).toStdString();
        // The database's own error text would name the table, so finding that word in a label
        // would mean raw SQL had reached the cashier.
        EXPECT_FALSE(noticeText(failure).contains(QStringLiteral("withdrawal"))) << "no SQL on screen";
        EXPECT_EQ(withdrawals(), 0);
        EXPECT_EQ(navigator->currentPage(), page.data());
        EXPECT_FALSE(AppDialogLoading::isShown());
        EXPECT_EQ(amount(), QStringLiteral("3,000")) << "the cashier's input is kept";
        if (std::string(c.name) == "the database refuses the row") {
            test::saveOverPng(stage.window(), failure, QStringLiteral("withdrawal_failure"));
        }
        failure->closeButton()->click();

        exec(c.mendIt);
        // Mending the data does not help a page that opened with nobody on duty, so a new page
        // takes its place and the amount is typed again. In the other case the same page retries
        // with the 3,000 it kept.
        if (c.sameOutcomeAgain) {
            navigator->pop();
            open();
            pressKeys(QStringLiteral("3000"));
        }
        // Mended, the page stores the row.
        page->confirmButton()->click();
        ASSERT_TRUE(backOnMenu());
        settleUi();
        EXPECT_EQ(withdrawals(), 1);
        // The next case expects a count of zero after its failed save, so this row must not
        // remain.
        exec("DELETE FROM withdrawal");
        notice("withdrawalStored")->finish(std::nullopt);
        settleUi();
    }
}

TEST_F(WithdrawalPageTest, CancelReturnsToTheMenuAndStoresNothing) {
    open();
    pressKeys(QStringLiteral("500"));
    page->cancelButton()->click();
    ASSERT_TRUE(backOnMenu());
    settleUi();
    EXPECT_EQ(withdrawals(), 0);
    EXPECT_EQ(openDialog<BaseDialog>(), nullptr);
}

// Keys go where the cashier aims them: a click anywhere in the note's box
// puts the cursor in the note, and a press of "Confirmation" leaves the
// keyboard there, so a stray space or Enter never stores a withdrawal.
TEST_F(WithdrawalPageTest, OnlyAPressOfConfirmationStoresAWithdrawal) {
    open();
    // The note's box, well below its first line.
    QWidget* box = page->noteField()->editor()->parentWidget();
    ASSERT_NE(box, nullptr);
    ASSERT_GT(box->height(), 150);
    // The click lands 20 pixels above the bottom edge. The box is more than 150 high, so that is
    // over 130 pixels down, in the empty part of the note.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() - 20));
    // Fatal because the keys below go to whichever widget has the focus; with another one, or
    // none, the rest would test nothing useful.
    ASSERT_EQ(QApplication::focusWidget(), page->noteField()->editor()) << "the note takes the click";
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("for change"));

    // Refused for want of an amount, the press leaves the page open.
    QTest::mouseClick(page->confirmButton(), Qt::LeftButton);
    settleUi();
    EXPECT_EQ(page->amountField()->errorText(), QString::fromStdString(S::current().err_com_001()));
    // The press above is a real mouse click, since click() sends no mouse events and could not
    // show whether the button takes the focus.
    EXPECT_EQ(QApplication::focusWidget(), page->noteField()->editor()) << "the button takes no keys";

    // These keypad presses use click(), so the focus stays in the note and the Return that follows
    // goes there.
    pressKeys(QStringLiteral("300"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("at 3 pm"));
    settleUi();
    EXPECT_EQ(withdrawals(), 0) << "no key stores a withdrawal";
    EXPECT_EQ(navigator->currentPage(), page.data());
    // Return became a line break in the note, which shows that the key reached the editor and did
    // not press a button.
    EXPECT_EQ(page->noteController()->text(), QStringLiteral("for change\nat 3 pm"));

    QTest::mouseClick(page->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(backOnMenu());
    settleUi();
    EXPECT_EQ(withdrawals(), 1);
    EXPECT_EQ(lastWithdrawal()["withdraw_money"], 300);
    EXPECT_EQ(lastWithdrawal()["note"], "for change\nat 3 pm");
}

TEST_F(WithdrawalPageTest, TheKeypadKeepsTheAmountToEightDigits) {
    // "1,234,567" has seven digits: one more 0 gives the eight of 12,345,670, while "00" would
    // make nine, so the whole key is dropped and not half of it. A lone 0 is replaced by the next
    // digit, so 0 then 5 reads 5. Del regroups what is left: 1,000 becomes 100, without a comma.
    const struct {
        const char* start;
        std::vector<const char*> keys;
        const char* amount;
    } cases[] = {
        {"", {"0", "0"}, "0"},
        {"", {"0", "5"}, "5"},
        {"1,234,567", {"0"}, "12,345,670"},
        {"1,234,567", {"00"}, "1,234,567"},
        {"12,345,678", {"9"}, "12,345,678"},
        {"9,999,999", {"9"}, "99,999,999"},
        {"1,000", {"Del"}, "100"},
        {"5", {"Del"}, ""},
        {"12,345", {"AC"}, ""},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        // Setting the text replaces what the last case left, so one page serves every case.
        page->numberController()->setText(QString::fromUtf8(c.start));
        for (const char* key : c.keys) press(key);
        EXPECT_EQ(amount(), QString::fromUtf8(c.amount));
    }
}

}  // namespace
}  // namespace pos
