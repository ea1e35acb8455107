/*
 * Runs the purchase history's state holder against real rows, with the reads on a store worker and
 * the results delivered by a test loop. A test stores sales, opens the cubit, asks for a page and
 * then settles the loop; until it settles, the cubit stays in its loading state with the earlier
 * rows still shown. The expected lists are read back from the database, since the order inside one
 * second depends on ids that the inserts do not choose. Pages hold 17 rows, and the numbers of
 * sales are picked so that page ends fall inside groups of equal times.
 */
#include "application/sale/check_out_history_cubit.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "application/sale/sale_db_fixture.h"
#include "generated/s.h"
#include "platform/store_worker.h"
#include "support/test_loop.h"

namespace pos {
namespace {

// A member's purchase history read page by page over a store's database; the
// store worker runs the reads and the test's loop brings the pages back.
class CheckOutHistoryCubitTest : public test::SaleDbTest {
protected:
    // The base must set up first, as it provides the clock and the database. With the clock at 1
    // March 2024, 09:00, sales of 28 February 2023 lie more than a year back and must stay out of
    // the history.
    void SetUp() override {
        SaleDbTest::SetUp();
        S::load(Locale{"en", std::nullopt, std::nullopt});
        clock->set(DateTime::local(2024, 3, 1, 9, 0).toTimePoint());
    }

    // Writes the order row directly, so a test can choose times that a real payment would take
    // from the clock. The id is left to the database.
    void sold(const std::string& code, const std::string& member, const std::string& time, int64_t bill = 1000) {
        sql("INSERT INTO orders (order_time, user_code, customer_code, pos_id, code, final_bill)"
            " VALUES ($1::timestamp, $2, $3, $4, $5, $6)",
            {time, kCashierCode, member, posRow.idRM, code, bill});
    }

    // The member's sales as the history must list them: newest first, and
    // within one time the same way on every page.
    std::vector<std::string> storedNewestFirst(const std::string& member) {
        // Has no limit of a year, unlike the history, so it also returns sales that are too old; a
        // test that stores one must cut it off the end.
        std::vector<std::string> codes;
        for (const auto& r :
             sql("SELECT code FROM orders WHERE customer_code = $1 ORDER BY order_time DESC, id DESC", {member})) {
            codes.push_back(r["code"].get<std::string>());
        }
        return codes;
    }

    // Opening reads nothing yet: the first page comes with the first getHistoryData call.
    void open(const std::string& memberCode = kMember) {
        auto member = std::make_shared<CustomerDto>();
        member->codeRM = memberCode;
        cubit = std::make_unique<CheckOutHistoryCubit>(registry.getShared<CheckOutHistoryService>(), member,
                                                       BackgroundCalls(worker, loop));
    }
    // The ASSERT ends this helper and not the calling test, so callers check the state or the list
    // after it.
    void read() {
        cubit->getHistoryData();
        ASSERT_TRUE(loop->settle(*worker));
    }
    std::vector<std::string> listed() const {
        std::vector<std::string> codes;
        for (const auto& order : ordersOf(cubit->state())) codes.push_back(order.codeRM.value_or(""));
        return codes;
    }
    // The minimum keeps the end iterator in range: asking for 17 of 5 codes gives all 5.
    static std::vector<std::string> first(const std::vector<std::string>& all, std::size_t n) {
        return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(n, all.size()))};
    }

    // Members are destroyed in reverse order, so the cubit goes before the worker and the loop it
    // was built on.
    std::shared_ptr<test::TestLoop> loop = std::make_shared<test::TestLoop>();
    std::shared_ptr<StoreWorker> worker = std::make_shared<StoreWorker>();
    std::unique_ptr<CheckOutHistoryCubit> cubit;
};

// Forty sales over two days, four at each second, so that sales of one second
// stand on both sides of a page's end.
TEST_F(CheckOutHistoryCubitTest, PagesListEverySaleOnceNewestFirstAcrossSalesOfTheSameSecond) {
    // i % 20 / 4 runs from 0 to 4, giving the seconds 10 to 14 on each day. The first page takes
    // 16 sales of the later day's seconds 14 to 11 and one of second 10. The second page takes the
    // other three, 12 more from the earlier day and two of its second 11. Both page ends thus
    // split a group of four.
    for (int i = 0; i < 40; ++i) {
        const std::string day = i < 20 ? "2024-02-28" : "2024-02-29";
        const std::string second = std::to_string(10 + (i % 20) / 4);
        sold("sale " + std::to_string(i), kMember, day + " 12:00:" + second);
    }
    // Its time lies in the middle of the member's own sales, so a missing filter would shift the
    // pages.
    sold("another member's", "20000000000000000002", "2024-02-29 12:00:11");
    sold("too old", kMember, "2023-02-28 12:00:00");
    const auto expected = storedNewestFirst(kMember);
    ASSERT_EQ(expected.size(), 41u);
    ASSERT_EQ(expected.back(), "too old");

    open();
    EXPECT_TRUE(std::holds_alternative<CheckOutHistoryLoading>(cubit->state())) << "it opens loading";
    // The third page brings 6 rows instead of 17, after which the cubit reports itself complete.
    for (std::size_t shown : {17u, 34u, 40u}) {
        SCOPED_TRACE(shown);
        const auto before = ordersOf(cubit->state()).size();
        cubit->getHistoryData();
        ASSERT_TRUE(std::holds_alternative<CheckOutHistoryLoading>(cubit->state()));
        EXPECT_EQ(ordersOf(cubit->state()).size(), before) << "the rows shown stay while the next page is read";
        ASSERT_TRUE(loop->settle(*worker));
        ASSERT_TRUE(std::holds_alternative<CheckOutHistoryLoaded>(cubit->state()));
        EXPECT_EQ(listed(), first(expected, shown));
    }
    EXPECT_TRUE(cubit->complete());
    read();
    EXPECT_EQ(listed().size(), 40u) << "a scroll past the last page adds nothing";
}

TEST_F(CheckOutHistoryCubitTest, AnEndReachedAgainBeforeThePageArrivedReadsItOnce) {
    for (int i = 0; i < 20; ++i) sold("sale " + std::to_string(i), kMember, "2024-02-29 12:00:00");
    open();
    cubit->getHistoryData();
    // Asked again while the first read is still pending: a second read of the same offset would
    // list these 17 sales twice, and one of the next offset would show all 20.
    cubit->getHistoryData();
    ASSERT_TRUE(loop->settle(*worker));
    EXPECT_EQ(listed(), first(storedNewestFirst(kMember), 17));
    read();
    EXPECT_EQ(listed(), storedNewestFirst(kMember));
}

TEST_F(CheckOutHistoryCubitTest, AMemberWithoutSalesEndsLoadedAndEmpty) {
    sold("too old", kMember, "2023-02-28 23:59:59");
    open();
    read();
    ASSERT_TRUE(std::holds_alternative<CheckOutHistoryLoaded>(cubit->state()));
    EXPECT_TRUE(listed().empty());
}

TEST_F(CheckOutHistoryCubitTest, AFailedReadKeepsTheRowsShownAndTheSamePageIsReadAgain) {
    // i % 9 spreads the sales over 20 to 28 February, so each day holds two or three sales of
    // equal time and the order again rests on the ids.
    for (int i = 0; i < 20; ++i)
        sold("sale " + std::to_string(i), kMember, "2024-02-2" + std::to_string(i % 9) + " 10:00:00");
    const auto expected = storedNewestFirst(kMember);
    open();
    read();
    ASSERT_EQ(listed(), first(expected, 17));

    // With the table renamed the server refuses the query while the rows stay intact, so the same
    // page can be read once the name is back.
    exec("ALTER TABLE orders RENAME TO orders_gone");
    read();
    // Points into the cubit's current state, so it is used before the next read replaces that
    // state.
    const auto* failed = std::get_if<CheckOutHistoryFailure>(&cubit->state());
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(listed(), first(expected, 17)) << "a failure never blanks the list";
    EXPECT_EQ(failed->outcome.failure, S::current().err_com_007());
    // Three of the 20 sales are still unread; were the failure taken for the end of the list, no
    // retry would fetch them.
    EXPECT_FALSE(cubit->complete());

    exec("ALTER TABLE orders_gone RENAME TO orders");
    read();
    ASSERT_TRUE(std::holds_alternative<CheckOutHistoryLoaded>(cubit->state()));
    EXPECT_EQ(listed(), expected) << "the retry reads from the same offset";
}

}  // namespace
}  // namespace pos
