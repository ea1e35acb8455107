/*
 * Drives the closing page with mouse clicks and keys over a real test database and checks two
 * ends: the texts in the page's widgets, and the rows committed to activity_logs. SetUp stores the
 * day first, open() then builds the page and waits for its figures, and the counting helpers work
 * on the page open() left in the fixture, so they cannot run before it. A press on the confirm
 * button runs on after the click returns; closed() waits for its end, and dialogs or day() are
 * read after that. The expected figures all go back to the amounts SetUp stores.
 */
#include "presentation/pages/close/closing_process_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "application/store_operation/withdrawal_service.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/base_dialog.h"
#include "design_system_widgets/dialogs/confirm_dialog.h"
#include "design_system_widgets/dialogs/dialog_button_row.h"
#include "design_system_widgets/numeric_keyboard/numeric_key_board.h"
#include "presentation/pages/close/closing_summary_tables.h"
#include "presentation/pages/close/money_table.h"
#include "presentation/pages/shell_ui_fixture.h"

namespace pos {
namespace {

// Fixed ids, so that the INSERT and the logOrder call in SetUp name the same order.
const std::string kCashSaleA = "a0000000-0000-4000-8000-00000000000a";
const std::string kCashSaleB = "b0000000-0000-4000-8000-00000000000b";

// The closing page over a day as the services store it: an opening with a
// float of 10,000, cash sales of 1,500 and 2,200 and a withdrawal of 3,000;
// 10,700 is in the till.
class ClosingProcessPageTest : public test::ShellUiTest {
protected:
    void SetUp() override {
        ShellUiTest::SetUp();
        // Comes before the rest of the day because the orders and the activity log are stored
        // under the id it returns.
        posId = configureRegister();
        registers().addUserInfo({.exchangeMoney = 10000, .storeOpeningDate = "2024/03/01", .userId = 1});
        // The summary test reads this name back through userText().
        exec("UPDATE up_users SET name_kana = 'レジガカリ' WHERE id = 1");
        auto& logs = service<ActivityLogsService>();
        // Has to run before the orders and the withdrawal: those are recorded against the current
        // activity log.
        logs.update(posId, 1, 1);
        // Both orders use payment method 1 and no points, so final_bill and total_bill are equal.
        // Together they give the 2 sales and 3,700 yen (1,500 + 2,200) that the summary test
        // expects.
        for (const auto& [id, bill] : {std::pair{kCashSaleA, 1500}, std::pair{kCashSaleB, 2200}}) {
            exec(
                "INSERT INTO orders (id, user_code, pos_id, final_bill, used_point, total_bill, payment_method_id)"
                " VALUES ('" +
                id + "', 'U', '" + posId + "', " + std::to_string(bill) + ", 0, " + std::to_string(bill) + ", 1)");
            // Follows the INSERT, so the order row exists by the time it is logged.
            logs.logOrder(id, posId, 1);
        }
        UserDto cashier;
        cashier.userCodeRM = test::kCashierCode;
        // Stored through the service rather than by SQL, with the fixture's clock. It brings the
        // expected cash to 10,000 + 3,700 - 3,000 = 10,700.
        WithdrawalService(registry.getShared<LocalWithdrawalRepository>(), registry.getShared<TransactionRunner>(),
                          clock)
            .saveWithdrawData(logs.getCurrent(), logs.getCurrentActivityLogUser(), 3000, "", registers().getCurrent(),
                              cashier);
        stage.show();
    }

    // Builds the page inside the stage's window, which owns it as its parent, and returns when the
    // loading layer is hidden, so that a test never reads figures still on their way. The wait is
    // an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    ClosingProcessPage* open() {
        page = new ClosingProcessPage(scope.storeDay, stage.window());
        auto* layout = new QVBoxLayout(stage.window());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        page->show();
        EXPECT_TRUE(waitFor([this] { return !page->loadingLayer()->isVisible(); }));
        return page;
    }

    // Taps row `row`'s quantity field, then presses the keypad's keys.
    void countRow(int row, const QString& keys) {
        // The tap makes this row the current one. The keypad call names no row, so its keys go to
        // the row tapped last.
        QTest::mouseClick(page->moneyTable()->row(row)->quantity()->field(), Qt::LeftButton);
        for (const QChar key : keys) page->keypad()->key(QString(key))->click();
    }
    // 10,000 + 500 + 2 x 100, and `ones` pieces of 1 yen.
    void countTill(const QString& ones = QStringLiteral("0")) {
        // The rows run from the largest piece to the smallest: row 0 is 10,000 yen, row 4 is 500,
        // row 5 is 100 and row 9 is 1.
        countRow(0, QStringLiteral("1"));
        countRow(4, QStringLiteral("1"));
        // With no 1-yen pieces two 100s make 10,700, the exact till. With some, one 100 is left
        // out: "99" gives 10,000 + 500 + 100 + 99 = 10,699, one yen short, where two 100s would
        // give 10,799.
        countRow(5, ones == QStringLiteral("0") ? QStringLiteral("2") : QStringLiteral("1"));
        countRow(9, ones);
    }
    // Waits for the end of a closing, good or bad: the failure test gets true here as well, so
    // callers still have to look at the dialog and at day(). The UI is settled first because a
    // wait begun before the loading layer appears would succeed at once.
    bool closed() {
        settleUi();
        return waitFor([this] { return !page->loadingLayer()->isVisible(); });
    }
    // Reads the first activity log from what is committed, so a closing still inside its
    // transaction does not count. The time is reduced to a yes or no, which keeps the tests free
    // of clock values.
    Json day() { return committed("SELECT ending_cash, closing_time IS NOT NULL AS closed FROM activity_logs")[0]; }
    static QString shown(const std::string& text) { return QString::fromStdString(text); }

    std::string posId;
    // A QPointer, so it becomes null when the window destroys the page instead of dangling.
    QPointer<ClosingProcessPage> page;
};

TEST_F(ClosingProcessPageTest, TheSummaryShowsTheFloatTheCashSalesAndTheWithdrawal) {
    open();
    EXPECT_EQ(page->userText(), QStringLiteral("レジガカリ"));
    EXPECT_FALSE(page->clockText().isEmpty());
    // mid(1) leaves out the first cell, the name of the payment method, and compares the number of
    // sales and their sum.
    EXPECT_EQ(page->paymentMethodTable()->rowTexts(0).mid(1), (QStringList{"2", "3,700"}));
    EXPECT_EQ(page->depositWithdrawalTable()->rowTexts(1),
              (QStringList{shown(S::current().withdraw_money()), "1", "3,000"}));
    EXPECT_EQ(page->revenueTable()->rowTexts(0).back(), QStringLiteral("3,700"));
    // The count goes in before the reconciliation is read, since its last two amounts depend on
    // it.
    countTill();
    // In order: float, cash sales, a zero, the withdrawal as a negative, the expected cash, the
    // count and the difference. Here 10,000 + 3,700 + 0 - 3,000 = 10,700, and 10,700 counted less
    // 10,700 expected is 0.
    EXPECT_EQ(page->generalInformation()->amounts(),
              (QStringList{"10,000", "3,700", "0", "-3,000", "10,700", "10,700", "0"}));
    QStringList names;
    QStringList totals;
    for (int i = 0; i < ClosingProcessState::kRows; ++i) {
        names << page->moneyTable()->row(i)->nameText();
        totals << page->moneyTable()->row(i)->totalText();
    }
    // Fixes the row order that countTill() relies on when it addresses pieces by row number.
    EXPECT_EQ(names, (QStringList{"10,000", "5,000", "2,000", "1,000", "500", "100", "50", "10", "5", "1"}));
    EXPECT_EQ(totals, (QStringList{"10,000", "0", "0", "0", "500", "200", "0", "0", "0", "0"}));
    test::savePng(stage.window(), QStringLiteral("closing_process_page"));
    test::savePng(page->generalInformation(), QStringLiteral("closing_process_reconciliation"));

    // Five 1-yen pieces raise the count to 10,705, so the difference is 10,705 - 10,700 = 5, shown
    // without a sign.
    countRow(9, QStringLiteral("5"));
    EXPECT_EQ(page->generalInformation()->amounts().back(), QStringLiteral("5"));
    test::savePng(page->generalInformation(), QStringLiteral("closing_process_reconciliation_excess"));
    // Del works on the row tapped last, row 9, and takes its count back to 0; the rest of the
    // count is untouched, so the difference is 0 again.
    page->keypad()->key(QStringLiteral("Del"))->click();
    EXPECT_EQ(page->generalInformation()->amounts().back(), QStringLiteral("0"));
}

TEST_F(ClosingProcessPageTest, ACountEqualToTheTillClosesAtOnceAndLogsOut) {
    open();
    countTill();
    page->confirmation()->click();
    page->confirmation()->click();  // a second press while the first runs
    EXPECT_EQ(openDialog<ConfirmDialog>(), nullptr) << "no difference, no question";
    ASSERT_TRUE(closed());
    auto* notice = openDialog<BaseDialog>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->findChildren<QLabel*>().size() > 0);
    test::saveOverPng(stage.window(), notice, QStringLiteral("closing_process_success"));
    EXPECT_EQ(day()["ending_cash"], 10700);
    EXPECT_EQ(day()["closed"], true);
    // Still a single log: the closing fills in the row that SetUp made, and the second press adds
    // none.
    EXPECT_EQ(count("activity_logs"), 1);
    settleUi();
    // Polled rather than read once, because the log-out may reach the database later than the
    // closing itself.
    EXPECT_TRUE(waitFor([this] { return registerRow()["user_id"].is_null(); })) << "the cashier is logged out";
}

TEST_F(ClosingProcessPageTest, OneYenShortAsksWithTheDifferenceAndReturnStoresNothing) {
    open();
    countTill(QStringLiteral("99"));  // 10,000 + 500 + 100 + 99
    page->confirmation()->click();
    auto* question = openDialog<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    // The message takes the size of the difference without its sign: 10,699 - 10,700 is -1, and
    // the text says "1".
    const QString expected = shown(S::current().info_pos_012("1"));
    bool found = false;
    for (QLabel* label : question->findChildren<QLabel*>()) {
        if (label->text() != expected) continue;
        found = true;
        // Each of its lines whole: no syllable of it alone on a line.
        for (const QString& line : expected.split(QLatin1Char('\n'))) {
            // horizontalAdvance is the width the line needs in the label's own font. If it were
            // wider than the label's contents, word wrap would break the line at a place the
            // message did not choose.
            EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->contentsRect().width())
                << line.toStdString();
        }
    }
    EXPECT_TRUE(found) << expected.toStdString();
    test::saveOverPng(stage.window(), question, QStringLiteral("closing_process_difference"));
    question->buttons()->returnButton()->click();
    settleUi();
    EXPECT_EQ(day()["closed"], false);

    page->confirmation()->click();
    // Looked up again because the first question was answered; the old pointer must not be used
    // for the second press.
    question = openDialog<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    question->buttons()->confirmButton()->click();
    ASSERT_TRUE(closed());
    // What is stored is the counted cash, 10,699, and not the expected 10,700.
    EXPECT_EQ(day()["ending_cash"], 10699);
}

TEST_F(ClosingProcessPageTest, AClosingTheDatabaseRefusesShowsTheMessageAndThePageStaysUsable) {
    open();
    countTill();
    // The trigger raises on an UPDATE of activity_logs, so the refusal comes from the database
    // itself. It is installed after SetUp has stored the day, so that the preparation is not
    // refused too.
    exec(
        "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$"
        " BEGIN RAISE EXCEPTION 'closing refused'; END $$;"
        "CREATE TRIGGER refuse BEFORE UPDATE ON activity_logs FOR EACH ROW EXECUTE FUNCTION refuse()");
    page->confirmation()->click();
    ASSERT_TRUE(closed());
    auto* notice = openDialog<BaseDialog>();
    ASSERT_NE(notice, nullptr);
    bool found = false;
    for (QLabel* label : notice->findChildren<QLabel*>()) {
        found = found || label->text() == shown(S::current().err_com_007());
        EXPECT_FALSE(label->text().contains(QStringLiteral("refused"))) << "no database text on screen";
    }
    EXPECT_TRUE(found);
    test::saveOverPng(stage.window(), notice, QStringLiteral("closing_process_failure"));
    notice->closeButton()->click();
    EXPECT_EQ(day()["closed"], false);
    // Compares with a JSON null: the column holds no amount, not even 0, after the refused
    // closing.
    EXPECT_EQ(day()["ending_cash"], nullptr);
    EXPECT_EQ(page->cubit().state().totalValue, 10700) << "the count stays";
    EXPECT_EQ(registerRow()["user_id"], 1) << "still logged in";

    // With the trigger gone the same page closes without a new count, which shows that the failure
    // left both the entries and the button in working order.
    exec("DROP TRIGGER refuse ON activity_logs");
    page->confirmation()->click();
    ASSERT_TRUE(closed());
    EXPECT_EQ(day()["ending_cash"], 10700);
}

// Text typed on a keyboard into a row's field is the count, or does not stay.
TEST_F(ClosingProcessPageTest, TypedQuantitiesAreCountedOrRefused) {
    open();
    struct Case {
        const char* typed;
        const char* shown;
    };
    // Typing keeps digits alone and at most three of them: "12a" loses its letter, "1234" stops at
    // 123 and "-5" loses its sign. Input without a digit leaves the field at "0", not empty.
    const Case cases[] = {
        {"7", "7"}, {"12a", "12"}, {"1234", "123"}, {"-5", "5"}, {"a", "0"}, {",", "0"},
    };
    QLineEdit* field = page->moneyTable()->row(4)->quantity()->field();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Takes the row back to 0, so that a case does not start from the count of the one before.
        page->cubit().deleteItem(4);
        QTest::mouseClick(field, Qt::LeftButton);
        // Selects the text in the field so that the keys replace it instead of joining it.
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        EXPECT_EQ(field->text(), QString::fromLatin1(c.shown));
        // Row 4 holds 500-yen pieces, so "7" has to give 3,500 and "1234", cut to 123, has to give
        // 61,500. Field, row count and total are compared to catch a text that was corrected on
        // screen but counted as typed.
        const int64_t pieces = QString::fromLatin1(c.shown).toLongLong();
        EXPECT_EQ(page->cubit().state().rows[4].count, pieces);
        EXPECT_EQ(page->cubit().state().totalValue, pieces * 500) << "what is shown is what is counted";
        EXPECT_EQ(page->cubit().state().index, 4);
    }
}

// A count field that shows 0 takes a typed digit as the count, wherever the
// tap left the cursor: two 5,000 notes are two, never twenty.
TEST_F(ClosingProcessPageTest, ADigitTypedIntoACountShowingZeroReplacesTheZero) {
    open();
    QLineEdit* field = page->moneyTable()->row(1)->quantity()->field();
    // The two positions go wrong in different ways if the digit is simply inserted: before the 0
    // it would make "20", after it "02".
    for (const bool cursorAtStart : {true, false}) {
        SCOPED_TRACE(cursorAtStart ? "cursor before the 0" : "cursor after the 0");
        page->cubit().deleteItem(1);
        QTest::mouseClick(field, Qt::LeftButton);
        ASSERT_EQ(field->text(), QStringLiteral("0"));
        field->setCursorPosition(cursorAtStart ? 0 : 1);
        QTest::keyClick(field, Qt::Key_2);
        EXPECT_EQ(field->text(), QStringLiteral("2"));
        EXPECT_EQ(page->cubit().state().rows[1].count, 2);
        EXPECT_EQ(page->cubit().state().totalValue, 10'000) << "two 5,000 notes";
        // Goes on from the "2" just typed, so the replacement must apply to a lone zero and not to
        // a count already begun.
        QTest::keyClick(field, Qt::Key_1);
        EXPECT_EQ(field->text(), QStringLiteral("21")) << "a count that is not 0 goes on";
        EXPECT_EQ(page->cubit().state().rows[1].count, 21);
    }
}

// The count, the reconciliation (① to ⑥ and the difference) and the keypad
// stand in the window unscrolled at the register's window sizes; with room
// to spare, the rows and the keypad keep their full heights.
TEST_F(ClosingProcessPageTest, TheCountTheReconciliationAndTheKeypadFitTheWindowUnscrolled) {
    struct Window {
        const char* name;
        QSize size;
        // True where the window has room to spare; the heights of the keypad and the rows are
        // checked there and nowhere else.
        bool fullHeights;
    };
    const Window windows[] = {{"1366x768", QSize(1366, 768), false},
                              {"1624x824", QSize(1624, 824), false},
                              {"1920x1080", QSize(1920, 1080), true}};
    open();
    countTill();
    auto* scroll = page->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    for (const Window& window : windows) {
        // The same page is resized with its count in place; the layout made in open() passes the
        // window's new size on to it.
        stage.window()->resize(window.size);
        settleUi();
        // The visible part of the scroll area in the page's coordinates. The parts are mapped to
        // the page as well, so the two rectangles can be compared even though their widgets have
        // different parents.
        const QRect shown(scroll->viewport()->mapTo(page, QPoint(0, 0)), scroll->viewport()->size());
        const auto inside = [&](QWidget* part) {
            return shown.contains(QRect(part->mapTo(page, QPoint(0, 0)), part->size()));
        };
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << window.name;
        EXPECT_TRUE(inside(page->moneyTable())) << window.name << ": the count";
        EXPECT_TRUE(inside(page->generalInformation())) << window.name << ": ① to ⑥ and the difference";
        EXPECT_TRUE(inside(page->keypad())) << window.name << ": the keypad";
        for (QWidget* table : std::initializer_list<QWidget*>{page->revenueTable(), page->paymentMethodTable(),
                                                              page->depositWithdrawalTable()}) {
            EXPECT_TRUE(inside(table)) << window.name;
        }
        // The confirm button is measured against the page and not the scroll area's viewport: it
        // has to be on the page, wherever it stands.
        EXPECT_TRUE(
            page->rect().contains(QRect(page->confirmation()->mapTo(page, QPoint(0, 0)), page->confirmation()->size())))
            << window.name;
        const QSize key = page->keypad()->key(QStringLiteral("5"))->size();
        // The shorter side is what counts, so a wide but flat key does not pass.
        EXPECT_GE(std::min(key.width(), key.height()), 36) << window.name << ": a key a finger can press";
        if (window.fullHeights) {
            // The keypad's full height is exact, while a row has a lower bound and may be taller.
            EXPECT_EQ(page->keypad()->height(), 390) << window.name;
            EXPECT_GE(page->moneyTable()->row(0)->height(), 40) << window.name;
        }
        test::savePng(stage.window(), QStringLiteral("closing_process_page_") + QString::fromLatin1(window.name));
    }
    // Counted at the small size as at the large one.
    countRow(9, QStringLiteral("5"));
    EXPECT_EQ(page->generalInformation()->amounts().back(), QStringLiteral("5"));
}

}  // namespace
}  // namespace pos
