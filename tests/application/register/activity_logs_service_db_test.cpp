/*
 * Runs a register's activity logs against a real database. A log reaches from the first login
 * after a closing to the next closing, and users' working periods and sales are linked to the
 * newest one. In the order of a day, update records a login, logOrder links a paid sale,
 * purchaseReport sums the current log's sales and closingProcess ends the log with its open
 * periods; linking or reporting before any login throws StateError. The tests set up the rest in
 * raw SQL, move the clock by hand and read the stored rows back.
 */
#include "application/register/activity_logs_service.h"

#include <chrono>
#include <string>

#include "application/services_db_fixture.h"
#include "application/store_operation/withdrawal_service.h"
#include "domain/core/database_error.h"
#include "domain/core/state_error.h"

namespace pos {
namespace {

using std::chrono::hours;

// Written out in full so that SQL text and service calls can name the same sale.
const std::string kSaleA = "a0000000-0000-4000-8000-00000000000a";
const std::string kSaleB = "b0000000-0000-4000-8000-00000000000b";
const std::string kSaleC = "c0000000-0000-4000-8000-00000000000c";

class ActivityLogsServiceTest : public test::ServicesDbTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, since the services are taken from it. configPos then
        // stores the register whose id the tests pass to the service and splice into their SQL.
        ServicesDbTest::SetUp();
        posId = service<PosService>().configPos("レジ1", 1).idRM;
    }

    ActivityLogsService& logs() { return service<ActivityLogsService>(); }

    std::vector<Json> logRows() {
        // Times come back as day and minute, such as "01 09:00", and an absent one as null. The
        // rows are sorted by opening time, so the newest log is the last.
        return committed(
            "SELECT id::text, to_char(opening_time, 'DD HH24:MI') AS opening, to_char(login_time, 'DD HH24:MI') AS"
            " login, to_char(closing_time, 'DD HH24:MI') AS closing, ending_cash, store_id, pos_id::text"
            " FROM activity_logs ORDER BY opening_time, id");
    }
    std::vector<Json> userLinkRows() {
        // Sorted by start, so logins made while the clock advances come back in the order they
        // happened.
        return committed(
            "SELECT activity_log_id::text AS log, user_id, store_id, to_char(start_working_time, 'DD HH24:MI') AS"
            " start, to_char(end_working_time, 'DD HH24:MI') AS ending FROM activity_log_user_links"
            " ORDER BY start_working_time, user_id");
    }
    int64_t count(const std::string& table) {
        // The name goes into the statement as it stands, so it has to be a plain table name.
        return committed("SELECT count(*) AS n FROM " + table)[0]["n"].get<int64_t>();
    }

    // A stored sale; absent values are SQL NULL.
    void sale(const std::string& id, const std::string& values) {
        // The values fill seven columns in the order listed, from final_bill to payment_method_id:
        // "1000, 200, 926, 74, NULL, 50, 1" is a bill of 1000 with 200 paid in points, no 10% tax
        // value, a coupon discount of 50 and payment method 1.
        exec(
            "INSERT INTO orders (id, user_code, pos_id, final_bill, used_point, total_bill, tax_8_value,"
            " tax_10_value, total_coupon_discount, payment_method_id) VALUES ('" +
            id + "', 'U', '" + posId + "', " + values + ")");
    }

    std::string posId;
};

TEST_F(ActivityLogsServiceTest, ALoginOpensALogOnlyAfterAClosingAndEachLoginLinksItsUser) {
    // The logins fall at 09:00, 10:00, 11:00 and 12:00. The first opens the log and the others
    // only move its login time; the last, with user id -1, does that too but adds no link.
    logs().update(posId, 1, 5);
    clock->advance(hours(1));
    logs().update(posId, 1, 6);
    clock->advance(hours(1));
    logs().update(posId, 1, 5);
    clock->advance(hours(1));
    logs().update(posId, 1, -1);

    auto days = logRows();
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0]["opening"], "01 09:00");
    EXPECT_EQ(days[0]["login"], "01 12:00") << "each login touches the open log";
    EXPECT_EQ(days[0]["closing"], nullptr);
    EXPECT_EQ(days[0]["store_id"], 1);
    EXPECT_EQ(days[0]["pos_id"], posId);
    const auto firstDay = days[0]["id"];
    auto links = userLinkRows();
    ASSERT_EQ(links.size(), 3u) << "a user without an id gets no link; two logins of one user get two";
    EXPECT_EQ(links[0]["user_id"], 5);
    EXPECT_EQ(links[1]["user_id"], 6);
    EXPECT_EQ(links[2]["user_id"], 5);
    for (const auto& link : links) {
        EXPECT_EQ(link["log"], firstDay);
        EXPECT_EQ(link["ending"], nullptr);
        EXPECT_EQ(link["store_id"], 1);
    }

    clock->set(DateTime::local(2024, 3, 1, 21).toTimePoint());
    logs().closingProcess(50000, posId);
    // Queried again because the earlier rows are copies from before the closing.
    days = logRows();
    EXPECT_EQ(days[0]["closing"], "01 21:00");
    EXPECT_EQ(days[0]["ending_cash"], 50000);
    for (const auto& link : userLinkRows()) EXPECT_EQ(link["ending"], "01 21:00");

    // The next day's first login opens a new log, and that is the current one.
    clock->set(DateTime::local(2024, 3, 2, 8, 30).toTimePoint());
    logs().update(posId, 1, 6);
    days = logRows();
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[1]["opening"], "02 08:30");
    EXPECT_EQ(days[1]["closing"], nullptr);
    EXPECT_EQ(logs().getCurrent()->uuidRM, days[1]["id"].get<std::string>());
    // The last link by start time is the login of the second day, so it has to point at the new
    // log.
    EXPECT_EQ(userLinkRows().back()["log"], days[1]["id"]);
    EXPECT_EQ(logs().getCurrentActivityLogUser().userIdRM, 6);
}

TEST_F(ActivityLogsServiceTest, TheCurrentLogIsTheNewestEvenAmongLogsOpenedTogether) {
    // The logs starting with b and c share an opening time, and the one starting with a is a day
    // older. The higher id breaks the tie, so c is current, although it was inserted neither first
    // nor last.
    exec(
        "INSERT INTO activity_logs (id, opening_time, pos_id, store_id) VALUES"
        "  ('bbbbbbbb-0000-4000-8000-000000000000', '2024-03-01 08:00', '" +
        posId +
        "', 1),"
        "  ('cccccccc-0000-4000-8000-000000000000', '2024-03-01 08:00', '" +
        posId +
        "', 1),"
        "  ('aaaaaaaa-0000-4000-8000-000000000000', '2024-02-29 08:00', '" +
        posId + "', 1)");
    // Asked repeatedly, because a query without a tie-break could return either of the two logs.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(logs().getCurrent()->uuidRM, "cccccccc-0000-4000-8000-000000000000");
    logs().update(posId, 1, 5);
    EXPECT_EQ(count("activity_logs"), 3) << "the newest log is open: no new one";
    EXPECT_EQ(userLinkRows().at(0)["log"], "cccccccc-0000-4000-8000-000000000000");
}

TEST_F(ActivityLogsServiceTest, TheCurrentWorkingPeriodIsTheNewestOpenOne) {
    EXPECT_THROW(logs().getCurrentActivityLogUser(), StateError) << "no log";
    logs().update(posId, 1, -1);
    EXPECT_THROW(logs().getCurrentActivityLogUser(), StateError) << "no open period";

    const auto log = *logs().getCurrent()->uuidRM;
    // Users 2 and 1 start together at 10:00 and user 3 at 09:00. The latest start comes first, and
    // between equals the link's own id decides, so 2 is current although its row and that of 1
    // differ only in ids.
    exec(
        "INSERT INTO activity_log_user_links (id, activity_log_id, user_id, start_working_time) VALUES"
        "  ('20000000-0000-4000-8000-000000000000', '" +
        log +
        "', 2, '2024-03-01 10:00'),"
        "  ('10000000-0000-4000-8000-000000000000', '" +
        log +
        "', 1, '2024-03-01 10:00'),"
        "  ('30000000-0000-4000-8000-000000000000', '" +
        log + "', 3, '2024-03-01 09:00')");
    EXPECT_EQ(logs().getCurrentActivityLogUser().userIdRM, 2) << "of two started together, the higher id";
    exec("INSERT INTO activity_log_user_links (activity_log_id, user_id) VALUES ('" + log + "', 4)");
    EXPECT_EQ(logs().getCurrentActivityLogUser().userIdRM, 4) << "a period without a start is open since now";

    // Leaves users 1 and 3 with open periods. User 1 started later, at 10:00 against 09:00, and
    // that outweighs the higher id of user 3's link.
    exec("UPDATE activity_log_user_links SET end_working_time = '2024-03-01 12:00' WHERE user_id IN (2, 4)");
    EXPECT_EQ(logs().getCurrentActivityLogUser().userIdRM, 1);

    // The register's row is kept after its first read, so a change to it goes through this helper
    // and not through exec.
    changeRegisterRow("DELETE FROM pos");
    EXPECT_THROW(logs().getCurrentActivityLogUser(), StateError) << "no register row";
    EXPECT_THROW(logs().getCurrent(), StateError);
}

TEST_F(ActivityLogsServiceTest, ThePurchaseReportSumsEachLinkedSaleOnce) {
    EXPECT_THROW(logs().logOrder(kSaleA, posId, 1), StateError) << "no log to link to";
    EXPECT_THROW(logs().purchaseReport(posId), StateError);

    logs().update(posId, 1, 5);
    exec("UPDATE activity_logs SET starting_cash = 10000");
    // Fields not set here keep their defaults, so the comparison also checks that a session
    // without sales reports nothing beyond its starting cash.
    CloseStoreProcessingDto expected;
    expected.startingCash = 10000;
    EXPECT_EQ(logs().purchaseReport(posId), expected) << "a session without sales";

    // Points and cash: final 1,000 of which 200 in points.
    sale(kSaleA, "1000, 200, 926, 74, NULL, 50, 1");
    // Every amount absent, paid by card.
    sale(kSaleB, "NULL, NULL, NULL, NULL, NULL, NULL, 2");
    // Paid wholly in points: no cash.
    sale(kSaleC, "300, 300, 278, 0, 22, 0, 1");
    logs().logOrder(kSaleA, posId, 1);
    logs().logOrder(kSaleA, posId, 1);  // a retry after a lost answer
    logs().logOrder(kSaleB, posId, 1);
    logs().logOrder(kSaleC, posId, 1);
    // Four calls leave three links, as the second call for sale A adds none.
    EXPECT_EQ(count("activity_log_order_links"), 3);
    // A link stored twice by an older register is still one sale.
    exec(
        "INSERT INTO activity_log_order_links (activity_log_id, order_id, store_id)"
        " SELECT activity_log_id, order_id, store_id FROM activity_log_order_links WHERE order_id = '" +
        kSaleB + "'");

    // Sale A leaves 1000 - 200 = 800 after points and sale C 300 - 300 = 0. Sale B has no amounts
    // and adds 0 to each sum, so its doubled link is not what these figures would reveal.
    expected.revenueExcludingTax = 926 + 278;
    expected.totalRevenue = 800 + 0;
    expected.totalTax = 74 + 22;
    expected.couponDiscount = 50;
    expected.saleDiscount = 50;
    expected.cashAmount = 800;
    // Only sale A counts as cash: B was paid by another method, and C, though stored with method
    // 1, left nothing to pay after its points.
    expected.cashCount = 1;
    expected.pointAmount = 200 + 300;
    expected.pointCount = 2;
    EXPECT_EQ(logs().purchaseReport(posId), expected);
    // The starting 10000 plus 800 in cash sales, with nothing withdrawn.
    EXPECT_EQ(logs().purchaseReport(posId).expectedCash(), 10800);

    // A link whose sale cannot be read spoils the whole report.
    exec("DELETE FROM orders WHERE id = '" + kSaleC + "'");
    EXPECT_THROW(logs().purchaseReport(posId), StateError);
}

// The closing page waits for the report: its statements do not grow with the
// day's sales.
TEST_F(ActivityLogsServiceTest, TheReportReadsTheSameStatementsForADayOfThreeOrThirtySales) {
    logs().update(posId, 1, 5);
    // Adds the given number of orders, links those that have no link yet and returns how many
    // round trips the report took. The insert pairs orders with every log there is, so it relies
    // on the single log opened above.
    const auto statementsForTheDay = [&](int sales) {
        exec(
            "INSERT INTO orders (id, user_code, pos_id, final_bill, used_point, total_bill, tax_8_value,"
            " tax_10_value, total_coupon_discount, payment_method_id)"
            " SELECT gen_random_uuid(), 'U', '" +
            posId + "', 1000, 0, 926, 74, 0, 0, 1 FROM generate_series(1, " + std::to_string(sales) +
            "); INSERT INTO activity_log_order_links (activity_log_id, order_id, store_id)"
            " SELECT a.id, o.id, 1 FROM orders o, activity_logs a"
            " WHERE NOT EXISTS (SELECT 1 FROM activity_log_order_links l WHERE l.order_id = o.id)");
        // Read after the inserts, so that only the report's own statements are counted.
        const uint64_t before = access().roundTrips();
        const auto report = logs().purchaseReport(posId);
        const uint64_t sent = access().roundTrips() - before;
        // The count is a query of its own and therefore comes after sent is taken. At 926 an
        // order, 3 orders make 2778 and 30 make 27780.
        EXPECT_EQ(report.revenueExcludingTax, 926 * count("orders"));
        return sent;
    };
    statementsForTheDay(0);  // the register's row is kept after its first read
    const uint64_t forThree = statementsForTheDay(3);
    // The orders pile up between calls: 27 more on top of the 3 make the thirty.
    EXPECT_EQ(statementsForTheDay(27), forThree);
    EXPECT_LE(forThree, 5u);
}

// The till at the closing: the opening's float, the cash sales, less what was
// withdrawn during this log. Reading it stores nothing.
TEST_F(ActivityLogsServiceTest, TheReportCountsTheFloatAndTheWithdrawalsOfTheCurrentLog) {
    // Stores the float on the register before the login. The log's own starting_cash stays NULL,
    // as checked further down, so the report has to fall back on the register's exchange_money.
    service<PosService>().addUserInfo({10000, "2024/03/01", 5});
    logs().update(posId, 1, 5);
    sale(kSaleA, "1500, 0, 1389, 111, NULL, 0, 1");
    sale(kSaleB, "2200, 0, 2037, 163, NULL, 0, 1");
    logs().logOrder(kSaleA, posId, 1);
    logs().logOrder(kSaleB, posId, 1);
    WithdrawalService withdrawals(registry.getShared<LocalWithdrawalRepository>(),
                                  registry.getShared<TransactionRunner>(), clock);
    UserDto cashier;
    cashier.userCodeRM = "100000000000005";
    // The withdrawal is tied to the current log passed here. The 700 inserted next carries another
    // log's id and must therefore stay out of the sums.
    withdrawals.saveWithdrawData(logs().getCurrent(), logs().getCurrentActivityLogUser(), 3000, "",
                                 service<PosService>().getCurrent(), cashier);
    // Another day's withdrawal is not this till's.
    exec(
        "INSERT INTO withdrawal (user_code, withdraw_money, activity_log_id) VALUES"
        " ('U', 700, 'dddddddd-0000-4000-8000-000000000000')");

    auto report = logs().purchaseReport(posId);
    EXPECT_EQ(report.startingCash, 10000) << "the float stored at the opening";
    EXPECT_EQ(report.cashAmount, 3700);
    EXPECT_EQ(report.cashCount, 2);
    EXPECT_EQ(report.withdrawalCount, 1);
    EXPECT_EQ(report.withdrawalAmount, 3000);
    // 10000 + (1500 + 2200) - 3000 = 10700.
    EXPECT_EQ(report.expectedCash(), 10700);
    const auto stored =
        committed("SELECT a.starting_cash, p.exchange_money FROM activity_logs a JOIN pos p ON p.id = a.pos_id");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["starting_cash"], nullptr) << "nothing stored changes";
    EXPECT_EQ(stored[0]["exchange_money"], 10000);

    exec("UPDATE activity_logs SET starting_cash = 8000");
    report = logs().purchaseReport(posId);
    EXPECT_EQ(report.startingCash, 8000) << "a log's own starting cash comes first";
    // 8000 + 3700 - 3000 = 8700, while the register's row still holds 10000.
    EXPECT_EQ(report.expectedCash(), 8700);

    // Clears the log's value and the register's float together, since either one alone would still
    // supply a starting cash.
    changeRegisterRow("UPDATE activity_logs SET starting_cash = NULL; UPDATE pos SET exchange_money = NULL");
    EXPECT_EQ(logs().purchaseReport(posId).startingCash, 0) << "no float anywhere";
}

TEST_F(ActivityLogsServiceTest, ASaleIsLinkedToTheLogCurrentWhenItIsPaid) {
    logs().update(posId, 1, 5);
    sale(kSaleA, "1000, 0, 926, 74, NULL, 0, 1");
    logs().logOrder(kSaleA, posId, 1);
    clock->set(DateTime::local(2024, 3, 1, 21).toTimePoint());
    // Closes the first log, so that the login on the next morning opens a second one for sale B to
    // be linked to.
    logs().closingProcess(1000, posId);
    clock->set(DateTime::local(2024, 3, 2, 9).toTimePoint());
    logs().update(posId, 1, 5);
    sale(kSaleB, "500, 0, 463, 37, NULL, 0, 1");
    logs().logOrder(kSaleB, posId, 1);

    const auto links = committed(
        "SELECT l.order_id::text AS sale, to_char(a.opening_time, 'DD') AS day, l.store_id"
        " FROM activity_log_order_links l JOIN activity_logs a ON a.id = l.activity_log_id ORDER BY a.opening_time");
    // The rows are read by index below, so the test ends here if a link is absent or doubled.
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0]["sale"], kSaleA);
    EXPECT_EQ(links[0]["day"], "01");
    EXPECT_EQ(links[1]["sale"], kSaleB);
    EXPECT_EQ(links[1]["day"], "02");
    EXPECT_EQ(links[1]["store_id"], 1);
    // 500 and not 1500: sale A stays with the closed log of the day before.
    EXPECT_EQ(logs().purchaseReport(posId).totalRevenue, 500) << "the report is the current log's";
}

TEST_F(ActivityLogsServiceTest, AClosingCutOffMidwayStoresNothing) {
    logs().update(posId, 1, 5);
    clock->advance(hours(1));
    // A second user gives the closing two working periods to end; the trigger below fires at the
    // first one it updates.
    logs().update(posId, 1, 6);
    // The connection goes while the working periods are being ended, after the
    // log's own closing values were written.
    exec(
        "CREATE FUNCTION cut_off() RETURNS trigger LANGUAGE plpgsql AS $$"
        " BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$;"
        "CREATE TRIGGER cut_off BEFORE UPDATE ON activity_log_user_links FOR EACH ROW EXECUTE FUNCTION cut_off()");
    clock->set(DateTime::local(2024, 3, 1, 21).toTimePoint());
    // The server rolls back a transaction whose connection ends before the commit. Had the log's
    // update been committed on its own, the closing would read "01 21:00" below instead of null.
    EXPECT_THROW(logs().closingProcess(50000, posId), DatabaseError);

    const auto days = logRows();
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0]["closing"], nullptr);
    EXPECT_EQ(days[0]["ending_cash"], nullptr);
    for (const auto& link : userLinkRows()) EXPECT_EQ(link["ending"], nullptr);
}

}  // namespace
}  // namespace pos
