/*
 * Drives the debtor lookup and the order list behind it through real widgets and a database filled
 * by SQL. SetUp inserts the rows and builds a navigator over a plain menu widget, and open() then
 * pushes the lookup and waits for its first load, so the accessors and gestures of the fixture are
 * usable only after open(). Tests that need a failing read rename the orders table, and where that
 * happens relative to open() decides which page fails. Results are read back from the grid model,
 * the cubit states, the labels on screen and, for reload counts, the captured log.
 */
#include "presentation/pages/enter_money/enter_money_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "application/catalog/enter_money_customer_service.h"
#include "application/sale/check_out_history_service.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/text_fields/app_text_form_field.h"
#include "design_system_widgets/text_fields/input_box.h"
#include "design_system_widgets/text_fields/test_input_codes.h"
#include "design_system_widgets/text_fields/text_editing_controller.h"
#include "generated/s.h"
#include "presentation/navigator/navigator.h"
#include "presentation/pages/enter_money/list_of_debtors_page.h"
#include "presentation/pages/shell_ui_fixture.h"
#include "presentation/shared_feature/table2/base_data_table.h"
#include "presentation/shared_feature/table2/base_pagination_data_grid.h"
#include "presentation/shared_feature/table2/table_grid_model.h"
#include "support/log_capture.h"
#include "support/past_timers.h"

namespace pos {
namespace {

// The lookup pushed over a main menu, as the withdrawal options' choice does.
// 25 debtors (ids 501..525, codes C501..), the n-th with n % 3 + 1 unpaid
// orders; 503 and 504 share a kana name. C501 has eleven sales of the last
// year and one older. Times are stored in UTC and shown in Tokyo time.
class EnterMoneyPageTest : public test::ShellUiTest {
protected:
    void SetUp() override {
        ShellUiTest::SetUp();
        // Each count the tests expect follows from these rows. Debtor n gets orders k = 1 up to n
        // % 3 + 1, so 503 gets three and 501 gets one, dated 2024-01-31 10:00. The ten P orders of
        // C501 run from P1 at 02:00 to P10 at 11:00 on 2024-02-20, and P1 has no final bill. OLD
        // dates from February 2023, which puts it outside the year.
        exec(
            "INSERT INTO customers (id, code, name, name_kana, phone, member_type, rank)"
            " SELECT n, 'C' || n, '顧客' || n,"
            "  CASE WHEN n IN (503, 504) THEN 'アイ' ELSE 'コキャク' || n END, '0300' || n, 'member', 2"
            " FROM generate_series(501, 525) n;"
            "INSERT INTO orders (user_code, pos_id, customer_code, status, code, final_bill, order_time)"
            " SELECT 'U', gen_random_uuid(), 'C' || n, 'incomplete', 'O' || n || '-' || k, 1000 * k,"
            "  timestamp '2024-02-01 10:00' - k * interval '1 day'"
            " FROM generate_series(501, 525) n, generate_series(1, 3) k WHERE k <= n % 3 + 1;"
            "INSERT INTO orders (user_code, pos_id, customer_code, status, code, final_bill, order_time)"
            " SELECT 'U', gen_random_uuid(), 'C501', 'complete', 'P' || k, CASE WHEN k = 1 THEN NULL ELSE 500 END,"
            "  timestamp '2024-02-20 01:00' + k * interval '1 hour' FROM generate_series(1, 10) k;"
            "INSERT INTO orders (user_code, pos_id, customer_code, status, code, order_time)"
            " VALUES ('U', gen_random_uuid(), 'C501', 'complete', 'OLD', timestamp '2023-02-01 08:59')");
        navigator = new Navigator(
            [](const RouteSettings&) {
                // Stands in as the root page, so depth 1 means that only this menu is left.
                auto* menu = new QWidget;
                menu->setObjectName(QStringLiteral("menu"));
                return menu;
            },
            QStringLiteral("MainMenuPage"), stage.window());
        navigator->setGeometry(stage.window()->rect());
        stage.show();
    }

    EnterMoneyPage* open() {
        page = new EnterMoneyPage(scope.storeDay);
        navigator->pushPage(page);
        // The load has ended once the status is neither idle nor loading, and that includes empty
        // and failed. A test that expects an error can therefore use open() too. The check is an
        // EXPECT because a gtest ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(waitFor([this] {
            return table() && table()->source().status() != TableLoadStatus::loading &&
                   table()->source().status() != TableLoadStatus::idle;
        }));
        settleUi();
        return page;
    }

    // Null before open() and again after the page is destroyed, which lets wait conditions call it
    // at any moment. grid(), rows() and cell() don't check for that null.
    BaseDataTable* table() const { return page ? page->debtorTable()->table() : nullptr; }
    BaseDataGrid* grid() const { return table()->grid(); }
    int rows() const { return grid()->gridModel()->rowCount(); }
    QString cell(int row, int column) const { return grid()->gridModel()->index(row, column).data().toString(); }
    // The table swaps what it shows: a label when it has a message, another widget otherwise. With
    // no label on show the result is an empty string, so a missing message fails the comparison
    // instead of crashing.
    QString shownMessage() const {
        auto* label = qobject_cast<QLabel*>(table()->shown());
        return label ? label->text() : QString();
    }

    // A turn of the wheel past the end of the rows, as the cashier asks for more.
    void wheelDown() {
        QScrollBar* bar = grid()->tableView()->verticalScrollBar();
        // The bar goes to its end first, so that the wheel turn arrives with no rows left to
        // scroll through.
        bar->setValue(bar->maximum());
        settleUi();
        QWidget* viewport = grid()->tableView()->viewport();
        const QPointF at = viewport->rect().center();
        // An angle delta of -120 is one notch downwards. The pixel delta stays empty, as with an
        // ordinary mouse wheel.
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // sendEvent delivers the event before it returns, so the stack-allocated event is still
        // alive while it is handled.
        QCoreApplication::sendEvent(viewport, &wheel);
        settleUi();
    }

    // Clicks the detail label of a given row. The assertion below leaves only this helper when no
    // label matches; the calling test goes on and then fails at its own wait.
    void tapDetail(int row) {
        const auto cells = grid()->findChildren<QLabel*>(QStringLiteral("detailCell"));
        QLabel* target = nullptr;
        for (QLabel* c : cells) {
            // The order of findChildren says nothing about rows, so each label's place in the
            // viewport is looked up. One pixel inside the corner keeps the point off the cell's
            // edge.
            const QPoint at = c->mapTo(grid()->tableView()->viewport(), QPoint(1, 1));
            if (grid()->tableView()->rowAt(at.y()) == row) target = c;
        }
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton);
    }

    // Null while another page is on top, which makes it usable as the condition for the push
    // having happened.
    ListOfDebtorsPage* debtorPage() const { return qobject_cast<ListOfDebtorsPage*>(navigator->currentPage()); }

    Navigator* navigator = nullptr;
    // A QPointer turns null when the widget is destroyed, so a closed lookup can't be reached
    // through a dangling pointer.
    QPointer<EnterMoneyPage> page;
};

TEST_F(EnterMoneyPageTest, PagesOfTenGrowAtTheEndWithEachDebtorOnceAndItsCount) {
    // In development, where the search field has its test-input shortcuts beside it.
    TestInputCodes::active() = TestInputCodes::forEnvironment("dev", TestInputCodes{"1", "2", "3"});
    open();
    // The codes are static state that would outlast this test. They have to be set before the page
    // is built and are dropped as soon as it is open.
    TestInputCodes::active().reset();
    ASSERT_EQ(table()->source().status(), TableLoadStatus::ready);
    EXPECT_EQ(rows(), 10);
    EXPECT_EQ(page->debtorTable()->manager().currentPageCount(), 0) << "the lookup never counts: no pager";
    test::savePng(stage.window(), QStringLiteral("enter_money_page"));
    // The search input is 300 wide; the "Detail" cells show the catalog's text whole, in blue.
    ASSERT_NE(page->searchField()->findChild<InputBox*>(), nullptr);
    EXPECT_EQ(page->searchField()->findChild<InputBox*>()->width(), 300);
    // Its hint is whole in it, never cut short with "…".
    const auto* search = qobject_cast<QLineEdit*>(page->searchField()->editor());
    ASSERT_NE(search, nullptr);
    // The hint's width in the field's own font must leave at least 4 pixels of the contents free.
    EXPECT_LE(search->fontMetrics().horizontalAdvance(search->placeholderText()), search->contentsRect().width() - 4)
        << search->placeholderText().toStdString();
    const auto details = grid()->findChildren<QLabel*>(QStringLiteral("detailCell"));
    ASSERT_FALSE(details.empty());
    for (QLabel* detail : details) {
        // Polishing applies the style's font and palette. Without it, a label that was not shown
        // yet could be measured and compared with default values.
        detail->ensurePolished();
        EXPECT_EQ(detail->text(), QString::fromStdString(S::current().title_detail()));
        EXPECT_LE(detail->fontMetrics().horizontalAdvance(detail->text()), detail->contentsRect().width());
        EXPECT_EQ(detail->palette().color(QPalette::WindowText), QColor(Qt::blue));
    }
    // By kana name, then id: the two equal names first.
    EXPECT_EQ(cell(0, 0), QStringLiteral("C503"));
    EXPECT_EQ(cell(1, 0), QStringLiteral("C504"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("アイ"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("0300503"));
    EXPECT_EQ(cell(0, 3), QStringLiteral("3")) << "503 % 3 + 1 unpaid orders";
    EXPECT_EQ(cell(0, 4), QString()) << "the total liabilities column is always empty";

    // 25 debtors in steps of ten: 10 + 10 = 20, then the remaining 5 make 25. The third turn finds
    // nothing more and must leave the rows as they are.
    for (int expected : {20, 25, 25}) {
        wheelDown();
        EXPECT_EQ(rows(), expected);
    }
    std::vector<QString> codes;
    for (int row = 0; row < rows(); ++row) {
        codes.push_back(cell(row, 0));
        // Dropping the leading C gives the number the row was generated from: C505 becomes 505,
        // and 505 % 3 + 1 = 2 orders.
        const int n = cell(row, 0).mid(1).toInt();
        EXPECT_EQ(cell(row, 3), QString::number(n % 3 + 1)) << n;
    }
    // std::unique only compares neighbours, so equal codes must be sorted together first. With 25
    // rows and no duplicate, no debtor was skipped at a page boundary either.
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(std::unique(codes.begin(), codes.end()), codes.end()) << "a debtor listed twice";
}

TEST_F(EnterMoneyPageTest, TypingReloadsOnceAfterAPauseAndAnUnchangedSearchDoesNot) {
    open();
    // Capturing starts after open(), so the first load is not counted among the searches.
    test::LogCapture log;
    // Counts how often the list query's log line occurs in the text captured so far. The test
    // depends on this wording: if the log line changes, the count stays 0.
    auto searches = [&] {
        const std::string text = log.text();
        int n = 0;
        for (auto at = text.find("unpaid-orders list: page"); at != std::string::npos;
             at = text.find("unpaid-orders list: page", at + 1)) {
            ++n;
        }
        return n;
    };
    // The three keys are sent without a delay between them, so the count right after them is taken
    // before the quiet time can run out.
    QTest::keyClicks(page->searchField()->editor(), QStringLiteral("C50"));
    EXPECT_EQ(searches(), 0) << "nothing asked while the cashier types";
    ASSERT_TRUE(waitFor([&] { return searches() == 1; }));
    // Every pause the keys started has ended, and what it asked for was read.
    ASSERT_TRUE(test::waitPastTimers(SearchTermDebounce::kQuiet));
    // The wait above stops at the first search. Only after the timers have run out and the page
    // has settled would a second reload show up in the log.
    settleUi();
    EXPECT_EQ(searches(), 1) << "three letters, one reload";
    EXPECT_EQ(page->cubit().state().query.searchTerm, std::optional<std::string>("C50"));

    QTest::mouseClick(page->searchButton(), Qt::LeftButton);
    // Time for a reload to appear in the log if the click had started one; checking at once would
    // pass too early.
    ASSERT_TRUE(test::waitPastTimers(SearchTermDebounce::kQuiet));
    settleUi();
    EXPECT_EQ(searches(), 1) << "Search with the same text loads nothing again";
}

TEST_F(EnterMoneyPageTest, TheTableSaysWhenThereIsNoDebtorOrTheReadFails) {
    struct Case {
        const char* name;
        const char* sql;
        TableLoadStatus status;
        std::string message;
    };
    // The order matters, because both cases work on the same database: once the table is renamed,
    // the UPDATE of the first case would no longer find it.
    const Case cases[] = {
        {"no debtor", "UPDATE orders SET status = 'complete'", TableLoadStatus::empty, S::current().inf_com_007()},
        {"lost table", "ALTER TABLE orders RENAME TO orders_gone", TableLoadStatus::failed, S::current().err_com_007()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The change comes before open(), since the lookup reads its first page when it opens.
        exec(c.sql);
        open();
        EXPECT_EQ(table()->source().status(), c.status);
        EXPECT_EQ(shownMessage(), QString::fromStdString(c.message));
        if (c.status == TableLoadStatus::failed) test::savePng(stage.window(), QStringLiteral("enter_money_failed"));
        page->closeButton()->click();
        // Back at depth 1 the lookup is off the stack, so the next round opens a new one over the
        // menu alone.
        ASSERT_TRUE(waitFor([&] { return navigator->depth() == 1; }));
        settleUi();
    }
}

TEST_F(EnterMoneyPageTest, DetailOpensTheDebtorsTenNewestOrdersOfTheYearAndCloseReturns) {
    open();
    // C501 is the third of the kana order (アイ, アイ, then コキャク501).
    ASSERT_EQ(cell(2, 0), QStringLiteral("C501"));
    tapDetail(2);
    ASSERT_TRUE(waitFor([&] { return debtorPage() != nullptr; }));
    ListOfDebtorsPage* detail = debtorPage();
    // The tap also records the debtor as the manager's selected item, not just as an argument of
    // the new page.
    EXPECT_EQ(page->debtorTable()->manager().selectedItem()->codeRM, std::optional<std::string>("C501"));
    ASSERT_TRUE(waitFor([&] { return std::holds_alternative<DetailLoaded>(detail->cubit().state()); }));
    settleUi();
    const auto& items = itemsOf(detail->cubit().state());
    // The eleven are P1 to P10 and the unpaid O501-1 of 31 January. Newest first, the unpaid one
    // comes last and is cut off by the limit of ten, which leaves P1 as the last item.
    ASSERT_EQ(items.size(), 10u) << "ten of the eleven orders of the year";
    EXPECT_EQ(items[0].getRows()["code"], "P10") << "newest first";
    EXPECT_EQ(items[0].getRows()["date"], "2024/02/20 11:00") << "as stored, no zone added";
    EXPECT_EQ(items[9].getRows()["code"], "P1");
    EXPECT_EQ(items[9].getRows()["total_debt"], 0) << "an order without a final bill";
    EXPECT_EQ(detail->loadingLayer(), nullptr);
    auto* grid = detail->table()->findChild<BaseDataGrid*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->gridModel()->rowCount(), 10);
    QStringList texts;
    // The customer's name and phone are looked for among all labels of the page, so their place in
    // the layout doesn't matter here.
    for (QLabel* label : detail->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("顧客501")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Tel: 0300501"))) << "the catalog's label has its colon";
    // "Detail" and "Pay" are blue, whole in their cells, as is every header title.
    int blue = 0;
    for (QLabel* label : grid->findChildren<QLabel*>()) {
        label->ensurePolished();
        if (label->text() == QStringLiteral("Detail") || label->text() == QStringLiteral("Pay")) {
            EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::blue)) << label->text().toStdString();
            ++blue;
        }
        // Hidden labels have no reliable size, and wrapped ones may be wider than their cell on a
        // single line, so neither is measured.
        if (label->isVisible() && !label->wordWrap()) {
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
                << label->text().toStdString();
        }
    }
    // Ten rows with one "Detail" and one "Pay" each. The exact count also catches a row that lacks
    // one of them.
    EXPECT_EQ(blue, 20);
    test::savePng(stage.window(), QStringLiteral("list_of_debtors_page"));

    static_cast<CustomButton*>(detail->closeButton())->click();
    // The lookup stayed on the stack beneath the detail page, so the very same object must come
    // back.
    ASSERT_TRUE(waitFor([&] { return navigator->currentPage() == page.data(); }));
    EXPECT_EQ(rows(), 10) << "the list as it was";
}

TEST_F(EnterMoneyPageTest, ADebtorWhoseOrdersCannotBeReadShowsTheErrorAndCloses) {
    open();
    // Renamed only after the list has loaded, so the lookup still has rows to tap and the failure
    // falls on the debtor's own orders.
    exec("ALTER TABLE orders RENAME TO orders_gone");
    tapDetail(0);
    ASSERT_TRUE(waitFor([&] { return debtorPage() != nullptr; }));
    ListOfDebtorsPage* detail = debtorPage();
    ASSERT_TRUE(waitFor([&] { return std::holds_alternative<DetailFailed>(detail->cubit().state()); }));
    settleUi();
    EXPECT_EQ(detail->loadingLayer(), nullptr) << "no spinner left turning";
    // table() holds a label with the message after a failed read, where a loaded page has a grid
    // inside it.
    auto* message = qobject_cast<QLabel*>(detail->table());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), QString::fromStdString(S::current().err_com_007()));
    test::savePng(stage.window(), QStringLiteral("list_of_debtors_failed"));
    static_cast<CustomButton*>(detail->closeButton())->click();
    ASSERT_TRUE(waitFor([&] { return navigator->currentPage() == page.data(); }));
}

}  // namespace
}  // namespace pos
