#include "application/sale/check_out_history_service.h"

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

    std::vector<std::string> history(const std::string& member, int limit = 17, int offset = 0) {
        std::vector<std::string> codes;
        for (const auto& order : service<CheckOutHistoryService>().getByCustomerCode(member, limit, offset)) {
            codes.push_back(order.codeRM.value_or(""));
        }
        return codes;
    }
};

TEST_F(CheckOutHistoryServiceDbTest, LastYearOfAMembersSalesNewestFirst) {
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
    clock->set(DateTime::local(2024, 2, 29, 10, 0).toTimePoint());
    sold("28 February", kMember, "2023-02-28 23:00:00");
    sold("1 March", kMember, "2023-03-01 10:00:30");
    EXPECT_EQ(history(kMember), (std::vector<std::string>{"1 March"}));
}

}  // namespace
}  // namespace pos
