/*
 * Checks which sales the history query returns for a member and in what order, with times stored
 * by hand around a fixed clock. The window reaches from the same minute one year back up to the
 * clock's present, and limit and offset cut pages out of it. Equal times are ordered by descending
 * id, without which pages read one by one could repeat or drop a sale.
 */
#include "application/sale/check_out_history_service.h"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "application/sale/sale_db_fixture.h"

namespace pos {
namespace {

// A member's sales of the last year, stored with the times the test gives.
class CheckOutHistoryServiceDbTest : public test::SaleDbTest {
protected:
    void sold(const std::string& code, const std::string& member, const std::string& time) {
        sql("INSERT INTO orders (order_time, user_code, customer_code, pos_id, code, return_point, current_point)"
            " VALUES ($1::timestamp, $2, $3, $4, $5, 1, 1)",
            {time, kCashierCode, member, posRow.idRM, code});
    }

    // The default limit is one full page of 17, more than a test here stores, so a call without
    // limits shows the whole window.
    std::vector<std::string> history(const std::string& member, int limit = 17, int offset = 0) {
        std::vector<std::string> codes;
        for (const auto& order : service<CheckOutHistoryService>().getByCustomerCode(member, limit, offset)) {
            codes.push_back(order.codeRM.value_or(""));
        }
        return codes;
    }
};

TEST_F(CheckOutHistoryServiceDbTest, LastYearOfAMembersSalesNewestFirst) {
    // The lower end is cut to the minute: at 09:30:45 it is 09:30:00 a year before, so the sale at
    // 09:30:00 is listed and the one at 09:29:59 is not. The sale at 09:31:00 lies ahead of the
    // clock and stays out.
    clock->set(DateTime::local(2024, 3, 1, 9, 30, 45).toTimePoint());
    sold("too old", kMember, "2023-03-01 09:29:59");
    sold("a year ago, same minute", kMember, "2023-03-01 09:30:00");
    sold("last week", kMember, "2024-02-23 12:00:00");
    sold("another member's", "20000000000000000002", "2024-02-24 12:00:00");
    sold("today", kMember, "2024-03-01 09:30:45");
    sold("later today", kMember, "2024-03-01 09:31:00");

    EXPECT_EQ(history(kMember), (std::vector<std::string>{"today", "last week", "a year ago, same minute"}));
    EXPECT_EQ(history(kMember, 1, 1), (std::vector<std::string>{"last week"}));
    EXPECT_TRUE(history("20000000000000000009").empty()) << "a member with no sale";
}

TEST_F(CheckOutHistoryServiceDbTest, LeapDayLooksBackToTheFirstOfMarch) {
    // 29 February 2023 does not exist, so a year back from the leap day rolls over to 1 March
    // 2023, 10:00. The sale of 28 February falls outside, the one 30 seconds past the limit
    // inside.
    clock->set(DateTime::local(2024, 2, 29, 10, 0).toTimePoint());
    sold("28 February", kMember, "2023-02-28 23:00:00");
    sold("1 March", kMember, "2023-03-01 10:00:30");
    EXPECT_EQ(history(kMember), (std::vector<std::string>{"1 March"}));
}

TEST_F(CheckOutHistoryServiceDbTest, SalesOfTheSameSecondNeitherRepeatNorGoMissingAcrossPages) {
    clock->set(DateTime::local(2024, 3, 1, 9, 30).toTimePoint());
    for (int i = 1; i <= 7; ++i) sold("same second " + std::to_string(i), kMember, "2024-02-20 12:00:00");
    sold("newer", kMember, "2024-02-21 12:00:00");
    sold("older", kMember, "2024-02-19 12:00:00");

    // Newest first; within one time, by descending id.
    std::vector<std::pair<std::string, std::string>> sameSecond;  // id, code
    for (const auto& r : sql("SELECT id::text AS id, code FROM orders WHERE code LIKE 'same second %'")) {
        sameSecond.emplace_back(r["id"].get<std::string>(), r["code"].get<std::string>());
    }
    // Sorting through reverse iterators leaves the pairs in descending order, compared by id
    // first.
    std::sort(sameSecond.rbegin(), sameSecond.rend());
    std::vector<std::string> expected = {"newer"};
    for (const auto& [id, code] : sameSecond) expected.push_back(code);
    expected.push_back("older");

    EXPECT_EQ(history(kMember), expected);
    // Nine sales are stored, so these page sizes put page ends at different places inside the
    // seven of equal time.
    for (int limit = 1; limit <= 4; ++limit) {
        SCOPED_TRACE("pages of " + std::to_string(limit));
        std::vector<std::string> paged;
        // Offsets run past the ninth row on purpose: with pages of 3, offset 9 returns an empty
        // page and must add nothing.
        for (int offset = 0; offset < 12; offset += limit) {
            const auto page = history(kMember, limit, offset);
            paged.insert(paged.end(), page.begin(), page.end());
        }
        EXPECT_EQ(paged, expected);
    }
}

}  // namespace
}  // namespace pos
