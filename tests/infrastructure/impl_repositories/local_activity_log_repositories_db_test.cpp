/*
 * Checks how a register's working day is stored and read back: the day's log, who worked on it,
 * which sales belong to it, the cash withdrawn from it, and the revenue statistics by person.
 * Tests write through the repositories and compare either with what the repositories answer or
 * with rows read by plain SQL, so that an error made alike in writing and reading still shows. A
 * log is inserted first, because the uuid its insert answers is what the user links, order links
 * and withdrawals refer to. The last test takes the database away and expects the connection error
 * from the calls.
 */
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "domain/core/database_error.h"
#include "infrastructure/impl_repositories/local_activity_log_order_links_repository_impl.h"
#include "infrastructure/impl_repositories/local_activity_log_user_links_repository_impl.h"
#include "infrastructure/impl_repositories/local_activity_logs_repository_impl.h"
#include "infrastructure/impl_repositories/local_order_repository_impl.h"
#include "infrastructure/impl_repositories/local_revenue_stat_repository_impl.h"
#include "infrastructure/impl_repositories/local_withdrawal_repository_impl.h"
#include "infrastructure/impl_repositories/sales_db_fixture.h"

namespace pos {
namespace {

// Rows of the second register serve as bait: they must stay out of answers about the first.
const std::string kPos = "6f1c2a4e-0b7d-4c55-9a53-1e2f3a4b5c6d";
const std::string kOtherPos = "6f1c2a4e-0b7d-4c55-9a53-000000000002";

// Builds a day that is still open: login equals opening, and neither an id nor a closing time is
// set. The id has to come from the insert, so callers use the uuid in its answer and not this
// object.
ActivityLogsDto dayOf(const std::string& pos, DateTime opening) {
    ActivityLogsDto log;
    log.posIdRM = pos;
    log.openingTimeRM = opening;
    log.loginTimeRM = opening;
    log.storeIdRM = 1;
    return log;
}

// Leaves the end time unset, which makes the period an open one; a test that needs an ended period
// fills it in afterwards. The log id is taken as it is, even when empty, and the refusal test
// relies on that.
ActivityLogUserLinksDto workOf(const std::string& logId, int64_t userId, DateTime start) {
    ActivityLogUserLinksDto link;
    link.activityLogIdRM = logId;
    link.userIdRM = userId;
    link.startWorkingTimeRM = start;
    link.storeIdRM = 1;
    return link;
}

class ActivityLogRepositoriesTest : public test::SalesDbTest {
protected:
    // Reads the row by SQL and bypasses the repository under test. It takes the first result row,
    // so the id must belong to a stored log.
    Json logRow(const std::string& id) {
        return committed(
            "SELECT opening_time, closing_time, starting_cash, ending_cash, pos_id, login_time,"
            " store_id FROM activity_logs WHERE id = '" +
            id + "'")[0];
    }

    // The repositories share one `registry`, so what one of them stores can be found by the others
    // within a test.
    LocalActivityLogsRepositoryImpl logs{registry};
    LocalActivityLogUserLinksRepositoryImpl userLinks{registry};
    LocalActivityLogOrderLinksRepositoryImpl orderLinks{registry};
    LocalWithdrawalRepositoryImpl withdrawals{registry};
    LocalRevenueStatRepositoryImpl revenue{registry};
    LocalOrderRepositoryImpl orders{registry};
};

// The current log is chosen by opening time within one register, not by order of insertion, by
// last change or by being open.
TEST_F(ActivityLogRepositoriesTest, RegistersCurrentLogIsTheOneOpenedLast) {
    EXPECT_FALSE(logs.getByPosId(kPos).has_value()) << "a register without logs";
    EXPECT_FALSE(logs.getByPosId("").has_value()) << "no register";

    // Stored out of order: the later day first.
    const auto later = logs.insert(dayOf(kPos, DateTime::local(2024, 3, 2, 9)));
    // This day is stored after the later one and is also the one updated next, so choosing the
    // last row stored or touched would give the wrong log. The other register's day, 3 March, is
    // the newest of the three and would win if the register were ignored.
    const auto earlier = logs.insert(dayOf(kPos, DateTime::local(2024, 3, 1, 9)));
    logs.insert(dayOf(kOtherPos, DateTime::local(2024, 3, 3, 9)));
    // The arguments are the counted cash, the log id and the closing time; the login time is left
    // at its default and so is not changed.
    logs.update(50000, *earlier.uuidRM, DateTime::local(2024, 3, 1, 21));
    ASSERT_TRUE(later.uuidRM.has_value());
    EXPECT_NE(later.uuidRM, earlier.uuidRM);

    const auto current = logs.getByPosId(kPos);
    ASSERT_TRUE(current.has_value());
    EXPECT_EQ(current->uuidRM, later.uuidRM);
    EXPECT_EQ(current->posIdRM, kPos);

    // Once that day is closed it is still the current one, until a new day opens.
    logs.update(80000, *later.uuidRM, DateTime::local(2024, 3, 2, 21));
    // Both days of this register are now closed. Looking for an open log would find none, while
    // the rule of the latest opening still gives 2 March.
    EXPECT_EQ(logs.getByPosId(kPos)->uuidRM, later.uuidRM);
    EXPECT_TRUE(logs.getByPosId(kPos)->closingTimeRM.has_value());
    const auto next = logs.insert(dayOf(kPos, DateTime::local(2024, 3, 3, 9)));
    EXPECT_EQ(logs.getByPosId(kPos)->uuidRM, next.uuidRM);
}

// An absent argument means "leave the column alone", which is different from setting it to zero or
// null. The cases run in order on the same row, so each one starts from what the earlier ones
// left.
TEST_F(ActivityLogRepositoriesTest, UpdateSetsOnlyTheValuesGiven) {
    const auto log = logs.insert(dayOf(kPos, DateTime::local(2024, 3, 1, 9)));
    const auto id = *log.uuidRM;
    // `changed` names the columns expected to differ after the update, in alphabetical order,
    // because the names collected from the row are sorted before the comparison.
    struct Case {
        const char* what;
        std::optional<int64_t> cash;
        std::optional<DateTime> closing;
        std::optional<DateTime> login;
        std::vector<std::string> changed;
    };
    const std::vector<Case> cases = {
        {"nothing", std::nullopt, std::nullopt, std::nullopt, {}},
        {"a login", std::nullopt, std::nullopt, DateTime::local(2024, 3, 1, 13), {"login_time"}},
        {"the closing", 123456, DateTime::local(2024, 3, 1, 21, 30), std::nullopt, {"closing_time", "ending_cash"}},
        {"a count of no cash", 0, std::nullopt, std::nullopt, {"ending_cash"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Comparing the whole row before and after catches a column overwritten by accident, not
        // just a missing change. The zero-cash case depends on the closing case before it:
        // ending_cash goes from 123456 to 0, so a zero mistaken for "not given" would leave the
        // list empty.
        const auto before = logRow(id);
        logs.update(c.cash, id, c.closing, c.login);
        const auto after = logRow(id);
        std::vector<std::string> changed;
        for (const auto& [key, value] : after.items()) {
            if (before[key] != value) changed.push_back(key);
        }
        std::sort(changed.begin(), changed.end());
        EXPECT_EQ(changed, c.changed);
    }
    // The final row holds the results of several updates together: the login from the second case
    // and the closing time from the third have survived the zero count that came last.
    const auto row = logRow(id);
    EXPECT_EQ(row["ending_cash"], 0);
    EXPECT_EQ(row["closing_time"], "2024-03-01 21:30:00.000");
    EXPECT_EQ(row["login_time"], "2024-03-01 13:00:00.000");
}

// Four periods are stored and two qualify: users 5 and 6. User 7 works under the other register's
// log, and user 8 already has an end time.
TEST_F(ActivityLogRepositoriesTest, OpenWorkingPeriodsAreThoseWithoutAnEnd) {
    const auto log = logs.insert(dayOf(kPos, DateTime::local(2024, 3, 1, 9)));
    const auto other = logs.insert(dayOf(kOtherPos, DateTime::local(2024, 3, 1, 9)));
    const auto first = userLinks.insert(workOf(*log.uuidRM, 5, DateTime::local(2024, 3, 1, 9)));
    userLinks.insert(workOf(*log.uuidRM, 6, DateTime::local(2024, 3, 1, 10)));
    userLinks.insert(workOf(*other.uuidRM, 7, DateTime::local(2024, 3, 1, 10)));
    auto ended = workOf(*log.uuidRM, 8, DateTime::local(2024, 3, 1, 9));
    ended.endWorkingTimeRM = DateTime::local(2024, 3, 1, 12);
    userLinks.insert(ended);
    ASSERT_TRUE(first.uuidRM.has_value());

    auto open = userLinks.getOpenDataByActivity(*log.uuidRM);
    std::vector<int64_t> users;
    for (const auto& l : open) users.push_back(l.userIdRM);
    // Sorted because the query's row order is not part of what this test promises.
    std::sort(users.begin(), users.end());
    EXPECT_EQ(users, (std::vector<int64_t>{5, 6}));

    // Closing ends each open period; the other values stay as they were.
    for (const auto& l : open) userLinks.update(l.copyWith(DateTime::local(2024, 3, 1, 21)));
    EXPECT_TRUE(userLinks.getOpenDataByActivity(*log.uuidRM).empty());
    // User 7's period stays open, so closing one register's day does not end work at another.
    EXPECT_EQ(userLinks.getOpenDataByActivity(*other.uuidRM).size(), 1u);
    // Checks user 5's row by SQL, since an update that writes the whole link could also have
    // altered the person, the start or the store.
    const auto row = committed(
        "SELECT user_id, start_working_time, end_working_time, store_id"
        " FROM activity_log_user_links WHERE id = '" +
        *first.uuidRM + "'")[0];
    EXPECT_EQ(row["user_id"], 5);
    EXPECT_EQ(row["store_id"], 1);
    EXPECT_EQ(row["start_working_time"], "2024-03-01 09:00:00.000");
    EXPECT_EQ(row["end_working_time"], "2024-03-01 21:00:00.000");
}

// A sale belongs to a day through its link row. Both orders here carry the same register, yet the
// one without a link must not be found, so a match on register would not do.
TEST_F(ActivityLogRepositoriesTest, SalesOfADayAreReadThroughTheirLinks) {
    const auto log = logs.insert(dayOf(kPos, DateTime::local(2024, 3, 1, 9)));
    const auto other = logs.insert(dayOf(kOtherPos, DateTime::local(2024, 3, 1, 9)));
    OrderDto sale;
    sale.userCodeRM = "100000000000001";
    sale.posIdRM = kPos;
    sale.codeRM = "20240301000001";
    sale.finalBillRM = 1080;
    const auto linked = orders.add(sale);
    sale.codeRM = "20240301000002";
    const auto unlinked = orders.add(sale);

    // The values are the log id, the order id and the store; the answer carries the new link's id.
    const auto stored = orderLinks.insert({*log.uuidRM, *linked.uuidRM, 1, std::nullopt});
    EXPECT_TRUE(stored.uuidRM.has_value());
    EXPECT_EQ(stored.orderIdRM, *linked.uuidRM);

    const auto links = orderLinks.getByActivity(*log.uuidRM);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].orderIdRM, *linked.uuidRM);
    EXPECT_TRUE(orderLinks.getByActivity(*other.uuidRM).empty());

    // Goes from an order to the joined order data, the opposite direction to getByActivity, which
    // goes from a log to its links.
    const auto found = orderLinks.findOnJoinActivityLogAndOrdersByOrderUuid(*linked.uuidRM);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].codeRM, "20240301000001");
    EXPECT_EQ(found[0].finalBill(), 1080);
    EXPECT_TRUE(orderLinks.findOnJoinActivityLogAndOrdersByOrderUuid(*unlinked.uuidRM).empty());

    // Linked twice, the order comes back once per link.
    orderLinks.insert({*other.uuidRM, *linked.uuidRM, 1, std::nullopt});
    // The join gives a row per link and does not remove duplicates, so a caller that sums over it
    // would count this sale twice. The totals in the next test count such a sale once.
    EXPECT_EQ(orderLinks.findOnJoinActivityLogAndOrdersByOrderUuid(*linked.uuidRM).size(), 2u);
}

// The closing's totals come from one statement; they follow the same rules
// as the sums over the sales themselves, to the yen.
TEST_F(ActivityLogRepositoriesTest, ALogsTotalsAreTheSumsOfItsSalesEachOnce) {
    // Fields are optional so that a sale with absent amounts can be stored as such; the sums must
    // treat those as nothing rather than become null themselves.
    struct Sale {
        std::optional<int64_t> finalBill, usedPoint, totalBill, tax8, tax10, couponDiscount, method;
    };
    const std::vector<Sale> sales = {
        {1000, 200, 926, 74, std::nullopt, 50, 1},                                                // cash and points
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 2},  // all absent, card
        {300, 300, 278, 0, 22, 0, 1},                             // wholly in points: no cash
        {500, 0, 463, 37, 0, 0, std::nullopt},                    // no method
        {100, 400, 93, 7, 0, 0, 1},                               // more points than the bill
        {2'000'000'000, 0, 1'900'000'000, 0, 100'000'000, 0, 1},  // sums beyond 32 bits
        {2'000'000'000, 1, 1'900'000'000, 0, 100'000'000, 7, 1},
    };
    const auto log = logs.insert(dayOf(kPos, DateTime::local(2024, 3, 1, 9)));
    const auto other = logs.insert(dayOf(kOtherPos, DateTime::local(2024, 3, 1, 9)));
    // A log without sales must give zeroed totals, not an error or an absent value, although an
    // SQL sum over no rows is null.
    EXPECT_EQ(orderLinks.totalsByActivity(*log.uuidRM), LinkedSalesTotals{}) << "a log without sales";

    std::vector<OrderDto> stored;
    for (size_t i = 0; i < sales.size(); ++i) {
        OrderDto sale;
        sale.userCodeRM = "100000000000001";
        sale.posIdRM = kPos;
        sale.codeRM = "2024030100000" + std::to_string(i);
        sale.finalBillRM = sales[i].finalBill;
        sale.usedPointRM = sales[i].usedPoint;
        sale.totalBillRM = sales[i].totalBill;
        sale.tax8ValueRM = sales[i].tax8;
        sale.tax10ValueRM = sales[i].tax10;
        sale.totalCouponDiscountRM = sales[i].couponDiscount;
        sale.paymentMethodIdRM = sales[i].method;
        // Keeps the answer of add(), which holds the new uuid; the link needs that id, and the
        // expected totals are later computed from these same objects.
        stored.push_back(orders.add(sale));
        orderLinks.insert({*log.uuidRM, *stored.back().uuidRM, 1, std::nullopt});
    }
    // A link stored twice by an older register, and another log's sale.
    db.exec("INSERT INTO activity_log_order_links (activity_log_id, order_id, store_id) VALUES ('" + *log.uuidRM +
            "', '" + *stored[0].uuidRM + "', 1)");
    OrderDto elsewhere;
    elsewhere.userCodeRM = "100000000000001";
    elsewhere.posIdRM = kOtherPos;
    elsewhere.finalBillRM = 9999;
    elsewhere.paymentMethodIdRM = 1;
    orderLinks.insert({*other.uuidRM, *orders.add(elsewhere).uuidRM, 1, std::nullopt});

    // The expected value comes from the C++ sums over the seven sales, while the log now has eight
    // link rows. The two agree only if the doubled link counts once and the other register's 9999
    // stays out.
    const auto expected = LinkedSalesTotals::of(stored);
    // Five sales have method 1, but points cover one bill exactly (300 - 300 = 0) and exceed
    // another (100 - 400 = -300). That leaves three paid in cash: 800, 2,000,000,000 and
    // 1,999,999,999. The literal guards against both calculations being wrong in the same way.
    EXPECT_EQ(expected.cashCount, 3);
    // Paid is the final bill less points, summed over the sales whatever their method. The 500
    // without a method counts, and the overpaid bill lowers the sum by 300, giving 4,000,000,999,
    // beyond a signed 32-bit integer.
    EXPECT_EQ(expected.paid, 3'999'999'999 + 800 + 500 - 300);
    EXPECT_EQ(orderLinks.totalsByActivity(*log.uuidRM), expected);

    // A linked sale that is gone is told apart from the stored ones.
    db.exec("DELETE FROM orders WHERE id = '" + *stored[2].uuidRM + "'");
    const auto gone = orderLinks.totalsByActivity(*log.uuidRM);
    // The link outlives the deleted order, so linkedSales stays at 7 while storedSales drops to 6.
    // A caller can see from the difference that the totals lack a sale.
    EXPECT_EQ(gone.linkedSales, static_cast<int64_t>(sales.size()));
    EXPECT_EQ(gone.storedSales, static_cast<int64_t>(sales.size()) - 1);
}

TEST_F(ActivityLogRepositoriesTest, WithdrawalIsStoredWithItsNewIdAndAbsentIdsAsNull) {
    // The withdrawal service makes its table before every withdrawal.
    withdrawals.createDB();
    // The second call meets a table that already exists and must neither fail nor get in the way
    // of the inserts below.
    withdrawals.createDB();
    const auto log = logs.insert(dayOf(kPos, DateTime::local(2024, 3, 1, 9)));
    WithdrawalDto w;
    w.userCodeRM = "100000000000001";
    w.withdrawMoneyRM = 10000;
    w.posIdRM = kPos;
    w.withdrawTimeRM = DateTime::local(2024, 3, 1, 15);
    w.activityLogIdRM = *log.uuidRM;
    w.noteRM = "両替";
    // An empty string is not a valid uuid, so the repository has to turn it into null before it
    // reaches an id column.
    w.activityLogUserLinkIdRM = "";  // not known
    const auto first = withdrawals.insert(w);
    // The same object is stored twice on purpose: insert makes a new id for each call, so two
    // equal withdrawals remain two rows.
    const auto second = withdrawals.insert(w);
    ASSERT_TRUE(first.idRM && second.idRM);
    EXPECT_NE(*first.idRM, *second.idRM);
    EXPECT_EQ(first.withdrawMoneyRM, 10000);
    EXPECT_EQ(first.noteRM, "両替");
    EXPECT_FALSE(first.activityLogUserLinkIdRM.has_value());

    // Confirms in the table itself that the unknown id became null while the known log id was
    // kept, for both rows.
    const auto rows = committed(
        "SELECT count(*) AS n FROM withdrawal WHERE activity_log_user_link_id IS NULL"
        " AND activity_log_id IS NOT NULL");
    EXPECT_EQ(rows[0]["n"], 2);
}

// The empty id is rejected as std::invalid_argument, not as a database error. In the two order
// link calls the other id is well formed, so the empty one is what causes the refusal.
TEST_F(ActivityLogRepositoriesTest, LinksWithoutTheirLogOrOrderAreRefusedAndStoreNothing) {
    const auto log = logs.insert(dayOf(kPos, DateTime::local(2024, 3, 1, 9)));
    const std::string order = "0b8e4f3a-1111-4a2b-9c3d-123456789abc";
    EXPECT_THROW(orderLinks.insert({"", order, 1, std::nullopt}), std::invalid_argument);
    EXPECT_THROW(orderLinks.insert({*log.uuidRM, "", 1, std::nullopt}), std::invalid_argument);
    EXPECT_THROW(userLinks.insert(workOf("", 5, DateTime::local(2024, 3, 1, 9))), std::invalid_argument);
    // The counts show that no partial link was left behind by the refused calls.
    EXPECT_EQ(committed("SELECT count(*) AS n FROM activity_log_order_links")[0]["n"], 0);
    EXPECT_EQ(committed("SELECT count(*) AS n FROM activity_log_user_links")[0]["n"], 0);
}

// Person and type must both match. User 6 has an "all" row but no monthly one and gets nothing, as
// does user 7 with no rows; neither is answered with a zero.
TEST_F(ActivityLogRepositoriesTest, RevenueStatisticIsReadByPersonAndPeriod) {
    sql("INSERT INTO revenue_stat (user_id, revenue, profit, type) VALUES"
        " (5, 120000, 30000, 'all'), (5, 8000, 2000, 'monthly'), (6, 500, 100, 'all')");
    // Two statistics of one period: the newest (highest id) is the person's,
    // not the first one stored.
    sql("INSERT INTO revenue_stat (id, user_id, revenue, profit, type) VALUES"
        " (20, 8, 700, 100, 'all'), (21, 8, 900, 100, 'all')");
    struct Case {
        RevenueType type;
        int64_t user;
        std::optional<int64_t> revenue;
    };
    const std::vector<Case> cases = {
        {RevenueType::all, 5, 120000},           {RevenueType::monthly, 5, 8000},     {RevenueType::all, 6, 500},
        {RevenueType::monthly, 6, std::nullopt}, {RevenueType::all, 7, std::nullopt}, {RevenueType::all, 8, 900},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(enumText(c.type)) + " of " + std::to_string(c.user));
        const auto stat = revenue.getByUserId(c.type, c.user);
        // Ends the test on a mismatch; the value is read only when a statistic was found.
        ASSERT_EQ(stat.has_value(), c.revenue.has_value());
        if (stat) {
            EXPECT_EQ(stat->revenueRM, c.revenue);
            EXPECT_EQ(stat->typeRM, c.type);
        }
    }
}

// The log is stored while the database is still up, because several of the calls need a real log
// id.
TEST_F(ActivityLogRepositoriesTest, DatabaseFailuresReachTheCallerUnchanged) {
    const auto log = logs.insert(dayOf(kPos, DateTime::local(2024, 3, 1, 9)));
    const auto id = *log.uuidRM;
    // Each call meets a database that has gone away.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"log insert", [&] { logs.insert(dayOf(kPos, DateTime::local(2024, 3, 1, 9))); }},
        {"log update", [&] { logs.update(100, id); }},
        {"getByPosId", [&] { logs.getByPosId(kPos); }},
        {"user link insert", [&] { userLinks.insert(workOf(id, 5, DateTime::local(2024, 3, 1, 9))); }},
        {"getOpenDataByActivity", [&] { userLinks.getOpenDataByActivity(id); }},
        {"getByActivity", [&] { orderLinks.getByActivity(id); }},
        {"order join", [&] { orderLinks.findOnJoinActivityLogAndOrdersByOrderUuid(id); }},
        {"withdrawal", [&] { withdrawals.insert(WithdrawalDto{}); }},
        {"revenue", [&] { revenue.getByUserId(RevenueType::all, 5); }},
    };
    for (const auto& [what, call] : calls) {
        SCOPED_TRACE(what);
        databaseAway();
        // EXPECT, unlike ASSERT, carries on after a failure, so databaseBack() still runs and the
        // next call starts from a working database.
        EXPECT_THROW(call(), DatabaseConnectError);
        databaseBack();
    }
}

}  // namespace
}  // namespace pos
