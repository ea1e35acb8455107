/*
 * Drives the checkout's history tab against a real orders table and checks what it lists for the
 * scanned member. Most tests follow one path: rows go into the table, a member is scanned, the tab
 * reads a page, and the rows or one of its texts are compared. Failures are staged by renaming the
 * orders table, which has to be named back before a retry can succeed. One test builds single rows
 * directly, without the tab or the database.
 */
#include "presentation/pages/check_out/history/check_out_history.h"

#include <QLabel>

#include "design_system_widgets/buttons/custom_button.h"
#include "presentation/pages/check_out/history/history_fixture.h"

namespace pos {
namespace {

using HistoryTabTest = test::HistoryTest;

TEST_F(HistoryTabTest, WithoutAMemberTheTabIsEmptyAndReadsNothing) {
    // A sale is stored first, so the empty tab comes from having no member and not from an empty
    // table.
    sold("20240229000001", "2024-02-29 10:00:00");
    ASSERT_NE(history(), nullptr);
    EXPECT_EQ(history()->cubit(), nullptr);
    EXPECT_TRUE(history()->rows().empty());
    EXPECT_EQ(history()->emptyText(), nullptr) << "an empty box, not \"Data is empty\"";
}

// Forty sales over two days, several at one second: a page of 17 rows, a
// page more at each scroll to the end, each sale once, newest first.
TEST_F(HistoryTabTest, TheMembersSalesComeNewestFirstAPageMoreAtEachScrollToTheEnd) {
    for (int i = 0; i < 40; ++i) {
        const std::string day = i < 20 ? "2024-02-28" : "2024-02-29";
        // The code ends in the two-digit index and the seconds advance once every four sales: i =
        // 39 gives code 20240229000039 at 12:00:14, a time shared with 36, 37 and 38. These ties
        // make the order within one second matter, also across page borders.
        sold("2024022" + std::string(i < 20 ? "8" : "9") + "0000" + (i < 10 ? "0" : "") + std::to_string(i),
             day + " 12:00:" + std::to_string(10 + (i % 20) / 4), i == 39 ? 1234567 : 1000);
    }
    std::vector<std::string> expected;
    // Sales of the same second are ranked by descending id. Without that second key the expected
    // order would be undefined and the comparison could fail at random.
    for (const auto& r : sql("SELECT code FROM orders ORDER BY order_time DESC, id DESC")) {
        expected.push_back(r["code"].get<std::string>());
    }
    memberScanned();
    ASSERT_NE(history()->cubit(), nullptr);
    EXPECT_EQ(listedCodes(), std::vector<std::string>(expected.begin(), expected.begin() + 17));
    CheckOutHistoryItem* newest = history()->rows().front();
    EXPECT_EQ(newest->date()->text(), QStringLiteral("2024/02/29"));
    test::savePng(stage.window(), QStringLiteral("check_out_history_rows"));

    // The second page fills up to 17 + 17 = 34, the third holds only the 6 left, and the last
    // scroll proves that reaching the end again adds no row.
    for (std::size_t shown : {34u, 40u, 40u}) {
        SCOPED_TRACE(shown);
        scrollToEnd();
        EXPECT_EQ(listedCodes(), std::vector<std::string>(expected.begin(), expected.begin() + shown));
    }
    const auto bills = [&] {
        std::vector<QString> texts;
        for (auto* row : history()->rows()) texts.push_back(row->bill()->text());
        return texts;
    }();
    // One sale has the large amount and 39 have the small one, so a row listed twice or lost would
    // change a count.
    EXPECT_EQ(std::count(bills.begin(), bills.end(), QStringLiteral("1,234,567")), 1);
    EXPECT_EQ(std::count(bills.begin(), bills.end(), QStringLiteral("1,000")), 39);
    EXPECT_TRUE(focusOnScanArea()) << "the list never takes the scan area's focus";
}

// A row's day is the sale's as written; a sale without a time shows the
// register's clock's day, never the machine's own.
TEST(CheckOutHistoryItemTest, ARowShowsTheSalesDayOrTheClocksWhenItHasNoTime) {
    const DateTime today = DateTime::local(2024, 3, 1, 9, 0);
    OrderDto written;
    // One minute before midnight, so a shift to a later time zone would show up as the next day.
    written.orderTimeRM = DateTime::local(2024, 2, 29, 23, 59);
    const OrderDto untimed;
    EXPECT_EQ(CheckOutHistoryItem(written, today, {}).date()->text(), QStringLiteral("2024/02/29"));
    EXPECT_EQ(CheckOutHistoryItem(untimed, today, {}).date()->text(), QStringLiteral("2024/03/01"));
}

TEST_F(HistoryTabTest, AMemberWithoutSalesOfTheLastYearSeesDataIsEmpty) {
    // The sale exists, so it is its age that keeps it off the list.
    sold("20230228000001", "2023-02-28 12:00:00");
    memberScanned();
    ASSERT_NE(history()->emptyText(), nullptr);
    EXPECT_TRUE(history()->emptyText()->isVisible());
    EXPECT_EQ(history()->emptyText()->text(), QStringLiteral("データなし"));
    EXPECT_TRUE(history()->rows().empty());
    EXPECT_FALSE(history()->failureText()->isVisible());
    test::savePng(stage.window(), QStringLiteral("check_out_history_empty"));
}

TEST_F(HistoryTabTest, AFailedReadSaysSoUnderTheRowsShownAndRetryReadsThePageAgain) {
    // Twenty sales leave three for a second page, so the scroll below has something to read.
    for (int i = 0; i < 20; ++i)
        sold("202402200000" + std::to_string(10 + i), "2024-02-20 10:00:" + std::to_string(10 + i));
    memberScanned();
    ASSERT_EQ(history()->rows().size(), 17u);

    // Renamed only after the first page is in, so the failure hits the second read while 17 rows
    // are already shown.
    exec("ALTER TABLE orders RENAME TO orders_gone");
    scrollToEnd();
    EXPECT_EQ(history()->rows().size(), 17u) << "a failed read never blanks the list";
    EXPECT_TRUE(history()->list()->isVisible());
    EXPECT_TRUE(history()->failureText()->isVisible());
    EXPECT_EQ(history()->failureText()->text().toStdString(), S::current().err_com_007());
    EXPECT_FALSE(history()->nextPageSpinner()->isVisible());
    test::savePng(stage.window(), QStringLiteral("check_out_history_failed"));

    exec("ALTER TABLE orders_gone RENAME TO orders");
    click(history()->retryButton());
    settle();
    // 17 kept rows plus the 3 of the page read again; a retry that appended the first page once
    // more would give more.
    EXPECT_EQ(history()->rows().size(), 20u);
    EXPECT_FALSE(history()->failureText()->isVisible());
    EXPECT_TRUE(focusOnScanArea());
}

TEST_F(HistoryTabTest, AFirstPageThatFailsSaysSoInsteadOfDataIsEmpty) {
    sold("20240220000001", "2024-02-20 10:00:00");
    // Broken before the scan, so no earlier row can hide the failure.
    exec("ALTER TABLE orders RENAME TO orders_gone");
    memberScanned();
    EXPECT_FALSE(history()->emptyText()->isVisible());
    EXPECT_FALSE(history()->firstPageSpinner()->isVisible());
    EXPECT_TRUE(history()->failureText()->isVisible());
    test::savePng(stage.window(), QStringLiteral("check_out_history_failed_first_page"));

    exec("ALTER TABLE orders_gone RENAME TO orders");
    click(history()->retryButton());
    settle();
    EXPECT_EQ(listedCodes(), std::vector<std::string>{"20240220000001"});
}

TEST_F(HistoryTabTest, AnotherMemberStartsAnotherHistoryAndNoMemberEmptiesIt) {
    exec(
        "INSERT INTO customers (id, code, name, point) VALUES (8, '20000000000000000002', '佐藤', 0);"
        "INSERT INTO customers_rank_links (customer_id, rank_id) VALUES (8, 1)");
    // This sale belongs to the fixture's member, not to customer 8, whose history must therefore
    // come up empty.
    sold("20240229000001", "2024-02-29 10:00:00");
    memberScanned();
    EXPECT_EQ(listedCodes(), std::vector<std::string>{"20240229000001"});

    checkOut->handleScannedBarcode("20000000000000000002");
    settle();
    EXPECT_TRUE(history()->rows().empty());
    EXPECT_TRUE(history()->emptyText()->isVisible());

    checkOut->clearCheckOutInfo();
    settle();
    // Clearing the checkout drops the cubit itself, whereas a member without sales keeps one and
    // shows the empty text.
    EXPECT_EQ(history()->cubit(), nullptr);
}

// Hidden behind the contract prices, the tab reads nothing; shown, it reads
// the member's history afresh.
TEST_F(HistoryTabTest, AHiddenTabReadsNothingUntilItIsShown) {
    // Hidden before the scan, so the member changes while the tab is out of sight; showing it must
    // be enough to start the read, without a second scan.
    tab->hide();
    sold("20240229000001", "2024-02-29 10:00:00");
    memberScanned();
    EXPECT_EQ(history()->cubit(), nullptr) << "still the history of no member";
    tab->show();
    settle();
    EXPECT_EQ(listedCodes(), std::vector<std::string>{"20240229000001"});
}

}  // namespace
}  // namespace pos
