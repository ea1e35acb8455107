/*
 * Checks how activity logs, their user and order links, withdrawals and the closing summary of the
 * till behave. The record tests push JSON rows through fromJson and toJson and compare values, key
 * order and the errors raised for bad rows. The summary tests skip JSON: sale and withdrawn build
 * records in memory, CloseStoreProcessingDto::summarise adds them up, and the result is compared
 * field by field or with a whole expected summary. No state is shared between tests, so they can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/dtos/activity_log_order_links_dto.h"
#include "domain/dtos/activity_log_user_links_dto.h"
#include "domain/dtos/activity_logs_dto.h"
#include "domain/dtos/close_store_processing_dto.h"
#include "domain/dtos/withdrawal_dto.h"

namespace pos {
namespace {

TEST(ActivityLogsDto, ReadsAndWritesTheLogInKeyOrder) {
    // The row mixes two time layouts on purpose: opening_time has a space and no milliseconds,
    // login_time has a T and milliseconds. Both must read.
    const Json row = {{"opening_time", "2024-03-01 08:55:00"},
                      {"closing_time", nullptr},
                      {"starting_cash", 30000},
                      {"ending_cash", nullptr},
                      {"pos_id", "p-1"},
                      {"login_time", "2024-03-01T09:00:00.000"},
                      {"store_id", 3},
                      {"id", "log-1"},
                      {"closing_key", nullptr},
                      {"login_key", nullptr}};
    const auto log = fromJson<ActivityLogsDto>(row);
    EXPECT_EQ(log.openingTimeRM, DateTime::local(2024, 3, 1, 8, 55));
    EXPECT_EQ(log.closingTimeRM, std::nullopt);
    EXPECT_EQ(log.uuidRM, "log-1");
    EXPECT_EQ(fields<ActivityLogsDto>(),
              (std::vector<std::string>{"opening_time", "closing_time", "starting_cash", "ending_cash", "pos_id",
                                        "login_time", "store_id", "id", "closing_key", "login_key"}));
    // Only opening_time changes on the way back, because times are written with a T and
    // milliseconds whatever layout they were read from. The null keys must come back as null and
    // not disappear.
    Json expected = row;
    expected["opening_time"] = "2024-03-01T08:55:00.000";
    EXPECT_EQ(toJson(log), expected);
    // Text that is not a time raises RecordFormatError, while a value of the wrong JSON type
    // raises RecordTypeError, as the link rows below show.
    EXPECT_THROW(fromJson<ActivityLogsDto>(Json{{"closing_time", "closing"}}), RecordFormatError);
}

TEST(ActivityLogUserLinksDto, OpenPeriodLastsUntilTheMomentAskedAbout) {
    const ActivityLogUserLinksDto link{.activityLogIdRM = "log-1",
                                       .startWorkingTimeRM = DateTime::local(2024, 3, 1, 9),
                                       .userIdRM = 4,
                                       .storeIdRM = 3,
                                       .uuidRM = "link-1"};
    // Two different moments are asked about, so a link that remembered its first answer or used a
    // fixed end would fail. The link has no end, so asking at 12:00 gives 12:00 and asking at
    // 18:30 gives 18:30.
    const DateTime first = DateTime::local(2024, 3, 1, 12);
    const DateTime later = DateTime::local(2024, 3, 1, 18, 30);
    EXPECT_EQ(link.endWorkingTime(first), first);
    EXPECT_EQ(link.endWorkingTime(later), later);
    // A stored start wins over the moment passed in; the moment is used only when the link has no
    // start, as in the empty link on the next line.
    EXPECT_EQ(link.startWorkingTime(later), DateTime::local(2024, 3, 1, 9));
    EXPECT_EQ(ActivityLogUserLinksDto{}.startWorkingTime(later), later);
    // The moment asked about is a fallback for the getter only. The open end is still written as
    // null, so the period stays open when stored.
    EXPECT_TRUE(toJson(link)["end_working_time"].is_null());

    // Once copyWith has set the end, the argument no longer matters: asked about 12:00, the closed
    // link still answers 18:30.
    const auto closed = link.copyWith(later);
    EXPECT_EQ(closed.endWorkingTime(first), later);
    // The expected row starts from the open link's own JSON with one key replaced, so any other
    // field lost or altered by the copy shows up as a difference.
    Json expected = toJson(link);
    expected["end_working_time"] = "2024-03-01T18:30:00.000";
    EXPECT_EQ(toJson(closed), expected) << "the copy keeps its id, user, store, log and start";
}

TEST(ActivityLogLinks, RowsWithoutTheirRequiredKeysFailToRead) {
    // The log id and the user id are enough to read a user link; the other five keys may be
    // missing.
    const Json userLink = {{"activity_log_id", "log-1"}, {"user_id", 4}};
    EXPECT_EQ(fromJson<ActivityLogUserLinksDto>(userLink).userIdRM, 4);
    EXPECT_EQ(fields<ActivityLogUserLinksDto>(),
              (std::vector<std::string>{"activity_log_id", "end_working_time", "start_working_time", "user_id",
                                        "store_id", "id", "request_key"}));
    // An empty log id counts as present, so this row reads and keeps "". The missing id is written
    // as null rather than left out.
    const Json orderLink = {{"activity_log_id", ""}, {"order_id", "o-1"}, {"store_id", 3}};
    EXPECT_EQ(toJson(fromJson<ActivityLogOrderLinksDto>(orderLink)).dump(),
              R"({"activity_log_id":"","order_id":"o-1","store_id":3,"id":null})");

    // The record type is a template argument and cannot be stored in the table, so userLinkRow
    // selects which fromJson call a case runs.
    struct Case {
        const char* name;
        Json row;
        bool userLinkRow;
    };
    // Missing keys and wrong types end in the same error. Numbers and text are not converted into
    // each other: a log id of 1 is refused, and so is a user id of "4".
    const Case cases[] = {
        {"user link without log", {{"user_id", 4}}, true},
        {"user link with a numeric log", {{"activity_log_id", 1}, {"user_id", 4}}, true},
        {"user link without user", {{"activity_log_id", "log-1"}}, true},
        {"user link with a text user", {{"activity_log_id", "log-1"}, {"user_id", "4"}}, true},
        {"order link without log", {{"order_id", "o-1"}}, false},
        {"order link without order", {{"activity_log_id", "log-1"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.userLinkRow) {
            EXPECT_THROW(fromJson<ActivityLogUserLinksDto>(c.row), RecordTypeError);
        } else {
            EXPECT_THROW(fromJson<ActivityLogOrderLinksDto>(c.row), RecordTypeError);
        }
    }
}

TEST(WithdrawalDto, KeepsAnAbsentIdAbsent) {
    // idRM is left out here while two other text fields are set to "". The written form must keep
    // these apart: null for the absent id, "" for the empty texts.
    const WithdrawalDto withdrawal{.userCodeRM = "",
                                   .withdrawMoneyRM = 5000,
                                   .posIdRM = "p-1",
                                   .withdrawTimeRM = DateTime::local(2024, 3, 1, 15),
                                   .activityLogIdRM = "log-1",
                                   .noteRM = "両替",
                                   .activityLogUserLinkIdRM = ""};
    EXPECT_EQ(
        toJson(withdrawal).dump(),
        R"({"id":null,"user_code":"","withdraw_money":5000,"pos_id":"p-1","withdraw_time":"2024-03-01T15:00:00.000",)"
        R"("activity_log_id":"log-1","note":"両替","activity_log_user_link_id":"","request_key":null})");
    // Reading the null id back must give nullopt and not an empty string, otherwise a withdrawal
    // without an id would gain one by being stored.
    const auto back = fromJson<WithdrawalDto>(toJson(withdrawal));
    EXPECT_EQ(back.idRM, std::nullopt);
    EXPECT_EQ(back.withdrawTimeRM, withdrawal.withdrawTimeRM);
}

// Builds an order with no tax and no coupon: totalBillRM starts equal to finalBillRM. A test that
// adds tax has to lower totalBillRM itself, as the first order of the summing test does.
OrderDto sale(int64_t paymentMethodId, int64_t finalBill, int64_t usedPoint) {
    OrderDto order;
    order.paymentMethodIdRM = paymentMethodId;
    order.finalBillRM = finalBill;
    order.usedPointRM = usedPoint;
    order.totalBillRM = finalBill;
    return order;
}

TEST(CloseStoreProcessingDto, NewSummaryAndOneWithoutOrdersShowOnlyTheStartingCash) {
    const CloseStoreProcessingDto fresh;
    EXPECT_EQ(fresh, CloseStoreProcessingDto{});
    // Two fresh summaries being equal does not show that they start at zero, so some of the
    // amounts are checked here as well.
    EXPECT_EQ(fresh.cashAmount + fresh.totalRevenue + fresh.cashCount + fresh.giftCertificateCount, 0);

    CloseStoreProcessingDto expected;
    expected.startingCash = 30000;
    EXPECT_EQ(CloseStoreProcessingDto::summarise(30000, {}), expected);
    // An absent starting cash gives the same summary as a starting cash of zero.
    EXPECT_EQ(CloseStoreProcessingDto::summarise(std::nullopt, {}), CloseStoreProcessingDto{});
}

TEST(CloseStoreProcessingDto, SumsTheOrdersOfTheLog) {
    // A bill of 1100 made of 1000 before tax and 100 tax. 100 of it is paid in points, so 1000
    // reaches the till.
    OrderDto cash = sale(1, 1100, 100);
    cash.tax10ValueRM = 100;
    cash.totalBillRM = 1000;
    cash.totalCouponDiscountRM = 50;
    OrderDto paidInPoints = sale(1, 500, 500);  // brings no cash into the till
    paidInPoints.tax8ValueRM = 37;
    OrderDto card = sale(2, 2000, 0);
    // Only finalBillRM is set, so this order adds 300 to the total revenue but nothing to the
    // revenue before tax, the cash or the points.
    OrderDto withoutMethod;  // payment method absent reads as -1
    withoutMethod.finalBillRM = 300;

    // Total revenue is each final bill less its points: 1000 + 0 + 2000 + 300 = 3300. Revenue
    // before tax adds totalBillRM instead: 1000 + 500 + 2000 = 3500. The order paid wholly in
    // points has payment method 1 but is left out of cashCount, while both orders with points
    // enter pointCount.
    const auto summary = CloseStoreProcessingDto::summarise(10000, {cash, paidInPoints, card, withoutMethod});
    EXPECT_EQ(summary.startingCash, 10000);
    EXPECT_EQ(summary.revenueExcludingTax, 1000 + 500 + 2000);
    EXPECT_EQ(summary.totalRevenue, 1000 + 0 + 2000 + 300);
    EXPECT_EQ(summary.couponDiscount, 50);
    EXPECT_EQ(summary.saleDiscount, 50);
    EXPECT_EQ(summary.totalTax, 137);
    EXPECT_EQ(summary.cashAmount, 1000);
    EXPECT_EQ(summary.cashCount, 1);
    EXPECT_EQ(summary.pointAmount, 600);
    EXPECT_EQ(summary.pointCount, 2);
    // Starting cash 10000 plus cash sales 1000; the order with payment method 2 does not raise
    // what the till should hold.
    EXPECT_EQ(summary.expectedCash(), 11000);
    EXPECT_EQ(summary.flyerDiscount + summary.creditCardAmount + summary.creditCardCount + summary.qrCodeAmount, 0);
}

// Takes an optional amount so that a test can also build a row whose amount is absent.
WithdrawalDto withdrawn(std::optional<int64_t> amount) {
    WithdrawalDto withdrawal;
    withdrawal.withdrawMoneyRM = amount;
    return withdrawal;
}

// What was taken out of the till is counted and is not expected in it.
TEST(CloseStoreProcessingDto, WithdrawalsAreCountedAndLeaveTheTill) {
    // The absent amount adds 0 to the sum but 1 to the count: 3000 + 0 + 200 = 3200 over three
    // rows. The cash sales stay at 2300, because withdrawals are subtracted only in
    // expectedCash(), which gives 9100.
    const auto summary = CloseStoreProcessingDto::summarise(10000, {sale(1, 1500, 0), sale(1, 800, 0)},
                                                            {withdrawn(3000), withdrawn(std::nullopt), withdrawn(200)});
    EXPECT_EQ(summary.withdrawalCount, 3) << "a row without an amount is still a withdrawal";
    EXPECT_EQ(summary.withdrawalAmount, 3200);
    EXPECT_EQ(summary.cashAmount, 2300);
    EXPECT_EQ(summary.expectedCash(), 10000 + 2300 - 3200);

    // With no starting cash and no orders the result is 0 + 0 - 500. It is not cut off at zero.
    const auto outOfFloat = CloseStoreProcessingDto::summarise(std::nullopt, {}, {withdrawn(500)});
    EXPECT_EQ(outOfFloat.expectedCash(), -500) << "more taken out than came in shows as a shortfall";
}

}  // namespace
}  // namespace pos
