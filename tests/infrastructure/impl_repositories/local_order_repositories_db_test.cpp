/*
 * Exercises the order and order-line repositories against a real PostgreSQL database, with a
 * manual clock set just after midnight in Japan. An order is stored first, since the id the
 * database gives it links its lines. Much of the code is about numbering sales: countToday gives
 * the next number of the register's local day under a lock that lasts until the transaction ends,
 * so counting and adding must share one transaction. Threads with connections of their own check
 * that registers do not share a number. The rest covers range queries, deletion and the exceptions
 * that failures turn into.
 */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "domain/core/database_error.h"
#include "domain/core/state_error.h"
#include "domain/repositories/add_list_order_product_link_exception.h"
#include "domain/repositories/not_found_by_order_uuid.h"
#include "infrastructure/impl_repositories/local_order_product_link_repository_impl.h"
#include "infrastructure/impl_repositories/local_order_repository_impl.h"
#include "infrastructure/impl_repositories/sales_db_fixture.h"
#include "platform/clock.h"
#include "platform/service_registry.h"
#include "support/log_capture.h"
#include "support/nested_cause.h"

namespace pos {
namespace {

const std::string kPos = "6f1c2a4e-0b7d-4c55-9a53-1e2f3a4b5c6d";

// The amounts agree with each other: 1000 before tax plus 100 at 10% makes the final bill of 1100.
// The order id is left unset for the database to give, and a null customer makes a sale without a
// member.
OrderDto order(std::optional<std::string> customer, DateTime time, std::string code) {
    OrderDto o;
    o.userCodeRM = "100000000000001";
    o.posIdRM = kPos;
    o.customerCodeRM = std::move(customer);
    o.orderTimeRM = time;
    o.codeRM = std::move(code);
    o.finalBillRM = 1100;
    o.totalBillRM = 1000;
    o.tax10ValueRM = 100;
    return o;
}

// The tax matches the amounts: two items at 550 make 1100, and the 8% contained in that is 1100 *
// 8 / 108, about 81.48. A value with decimals also shows whether storage keeps the fraction.
OrderProductLinkDto line(std::string orderId, std::optional<std::string> productCode, int64_t cartIndex) {
    OrderProductLinkDto l;
    l.orderUuidRM = std::move(orderId);
    l.productCodeRM = std::move(productCode);
    l.quantityRM = 2;
    l.sellPriceRM = 550;
    l.cartIndexRM = cartIndex;
    l.productName14RM = "お茶";
    l.productName25RM = "お茶 500ml";
    l.taxPercentageRM = 8;
    l.taxValueRM = 81.48;
    return l;
}

std::vector<std::string> codes(const std::vector<OrderDto>& orders) {
    std::vector<std::string> out;
    // An order without a code becomes "?", so it shows up in a comparison and is not dropped.
    for (const auto& o : orders) out.push_back(o.codeRM.value_or("?"));
    return out;
}

// The register's clock: five past midnight in Japan, when a server in UTC is
// still on the day before.
std::shared_ptr<ManualClock> justAfterMidnight() {
    // 00:05 on 2 April in Japan is 15:05 UTC on 1 April, so the local and the UTC date differ.
    return std::make_shared<ManualClock>(DateTime::local(2024, 4, 2, 0, 5).toTimePoint());
}

// What check-out does to number a sale: one read of the clock, the day's
// count under the day's lock, then the header with the code "yyyyMMdd" +
// count, as one unit.
std::string storeSale(PostgresAccess& access, LocalOrderRepositoryImpl& orders, const Clock& clock) {
    // The day's lock is held until this transaction ends. If the order were added in a later
    // transaction, another register could count in between and get the same number.
    return access.transaction([&] {
        // One moment serves for the count, the code and the order time, so a sale cannot be
        // numbered on one day and dated on the next.
        const auto now = DateTime::fromTimePoint(clock.now());
        const auto count = orders.countToday(now);
        const auto p = now.parts();
        // A count below a million is padded to six digits, so 0 on 2 April 2024 gives
        // 20240402000000. A larger one is printed in full, and even the longest 64-bit number fits
        // the buffer after the eight date digits.
        char code[32];
        std::snprintf(code, sizeof code, "%04d%02d%02d%06lld", p.year, p.month, p.day, static_cast<long long>(count));
        orders.add(order("C1", now, code));
        return std::string(code);
    });
}

class OrderRepositoriesTest : public test::SalesDbTest {
protected:
    // Both counts go through committed(), not through the repositories under test, so they check
    // the tables themselves.
    int64_t storedOrders() { return committed("SELECT count(*) AS n FROM orders")[0]["n"].get<int64_t>(); }
    int64_t storedLines() { return committed("SELECT count(*) AS n FROM order_product_links")[0]["n"].get<int64_t>(); }

    // A register of its own whose session runs in UTC, as a fresh cluster does.
    std::string utcConnection() const { return db.connectionString() + " options='-c TimeZone=UTC'"; }

    // Tests take the time from the manual clock, never from the machine, so the expected codes do
    // not depend on when they run.
    DateTime now() const { return DateTime::fromTimePoint(clock->now()); }

    std::shared_ptr<ManualClock> clock = justAfterMidnight();
    // Both repositories are built from the fixture's registry, so a transaction on access() spans
    // an order and its lines.
    LocalOrderRepositoryImpl orders{registry};
    LocalOrderProductLinkRepositoryImpl lines{registry};
};

TEST_F(OrderRepositoriesTest, AddedOrderReadsBackByTheIdTheDatabaseGave) {
    const auto stored = orders.add(order("C1", DateTime::local(2024, 3, 1, 10, 15, 30), "20240301000001"));
    ASSERT_TRUE(stored.uuidRM.has_value());
    // A UUID in text form has 32 hex digits and four hyphens.
    EXPECT_EQ(stored.uuidRM->size(), 36u);

    const auto read = orders.getByUuid(*stored.uuidRM);
    EXPECT_EQ(read.uuidRM, stored.uuidRM);
    EXPECT_EQ(read.codeRM, "20240301000001");
    EXPECT_EQ(read.customerCodeRM, "C1");
    EXPECT_EQ(read.finalBill(), 1100);
    // order() sets no status, so this is the value an order has when nobody gave one.
    EXPECT_EQ(read.statusRM, OrderStatus::initial);
    ASSERT_TRUE(read.orderTimeRM.has_value());
    // Comparing the local parts shows that the time did not shift between zones on its way through
    // the database.
    const auto p = read.orderTimeRM->parts();
    EXPECT_EQ(std::vector<int>({p.year, p.month, p.day, p.hour, p.minute, p.second}),
              std::vector<int>({2024, 3, 1, 10, 15, 30}));
}

// Three different causes end in the same exception, so a caller handles one type and can still
// find the reason nested inside. The second case fails in PostgreSQL itself, which rejects text
// that is not in UUID form.
TEST_F(OrderRepositoriesTest, MissingOrUnreadableOrderIsNotFoundByOrderUuid) {
    orders.add(order("C1", DateTime::local(2024, 3, 1, 10), "20240301000001"));
    struct Case {
        const char* what;
        std::string id;
        std::function<void()> before;
        std::function<bool(const std::exception_ptr&)> isCause;
    };
    const std::vector<Case> cases = {
        {"an id no order has", "0b8e4f3a-1111-4a2b-9c3d-123456789abc", [] {}, test::holds<StateError>},
        {"a text that is no id", "20240301000001", [] {}, test::holds<DatabaseError>},
        {"the database is away", "0b8e4f3a-1111-4a2b-9c3d-123456789abc", [this] { databaseAway(); },
         test::holds<DatabaseConnectError>},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        EXPECT_TRUE(c.isCause(test::nestedCauseOf<NotFoundByOrderUuid>([&] { orders.getByUuid(c.id); })));
        // This runs after every case, including those where the database never went away.
        databaseBack();
    }
}

// Member C1 has an order on each hour from 9 to 13. The orders of C2 and of no member lie inside
// the range too, so they would appear if the member were ignored.
TEST_F(OrderRepositoriesTest, MemberOrdersInATimeRangeNewestFirstBothBoundsIncluded) {
    for (int hour : {9, 10, 11, 12, 13}) {
        orders.add(order("C1", DateTime::local(2024, 3, 1, hour), "A" + std::to_string(hour)));
    }
    orders.add(order("C2", DateTime::local(2024, 3, 1, 11), "B11"));
    orders.add(order(std::nullopt, DateTime::local(2024, 3, 1, 11), "N11"));
    const auto start = DateTime::local(2024, 3, 1, 10);
    const auto end = DateTime::local(2024, 3, 1, 12);

    struct Case {
        std::string member;
        int limit;
        int offset;
        std::vector<std::string> expected;
    };
    // Three C1 orders are in range. With a limit of 2, offset 0 gives the two newest, offset 2 the
    // remaining one, and offset 4 is past the end and gives an empty list.
    const std::vector<Case> cases = {
        {"C1", 10, 0, {"A12", "A11", "A10"}},
        {"C1", 2, 0, {"A12", "A11"}},
        {"C1", 2, 2, {"A10"}},
        {"C1", 2, 4, {}},
        {"C2", 10, 0, {"B11"}},
        {"C9", 10, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member + " limit " + std::to_string(c.limit) + " offset " + std::to_string(c.offset));
        // The end of the range is the second argument and the start is the last. Swapping them
        // would compile, as both are of the same type.
        EXPECT_EQ(codes(orders.getByCustomerCodeWhereTimeRage(c.member, end, c.limit, c.offset, start)), c.expected);
    }
}

// The cases build on each other: each order stays stored, and next is the count expected after all
// orders so far. Their sequence matters, and a new case changes what the ones after it must
// expect.
TEST_F(OrderRepositoriesTest, CountTodayIsOnePastTheHighestNumberOfTheRegistersLocalDay) {
    EXPECT_EQ(orders.countToday(now()), 0) << "the first order of a day";
    struct Case {
        const char* what;
        DateTime time;
        std::optional<std::string> code;
        int64_t next;
    };
    // Gaps are not filled: after number 5 the next is 6, and a later sale numbered 3 leaves it at
    // 6. The numbers must not be compared as plain text, where 1000000 sorts before 999999 and the
    // count would stay at 1000000. An order counts only if both its time and the date in its code
    // belong to the day.
    const std::vector<Case> cases = {
        {"yesterday late", DateTime::local(2024, 4, 1, 23, 59, 59, 999, 999), "20240401000007", 0},
        {"midnight", DateTime::local(2024, 4, 2), "20240402000000", 1},
        {"now", DateTime::local(2024, 4, 2, 0, 5), "20240402000001", 2},
        {"a gap where sales were undone", DateTime::local(2024, 4, 2, 0, 5), "20240402000005", 6},
        {"a lower number later in the day", DateTime::local(2024, 4, 2, 23, 59, 59, 999, 999), "20240402000003", 6},
        {"six digits at their highest", DateTime::local(2024, 4, 2, 9), "20240402999999", 1000000},
        {"a longer number outranks it", DateTime::local(2024, 4, 2, 9), "202404021000000", 1000001},
        {"tomorrow", DateTime::local(2024, 4, 3), "20240403000009", 1000001},
        {"a code of another form today", DateTime::local(2024, 4, 2, 9), "R-20240402-9999999", 1000001},
        {"another day's code with today's time", DateTime::local(2024, 4, 2, 9), "20240401999999999", 1000001},
        {"no code", DateTime::local(2024, 4, 2, 9), std::nullopt, 1000001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto o = order("C1", c.time, "");
        // The helper takes a plain string, so the code is set here to allow the case without one.
        o.codeRM = c.code;
        orders.add(o);
        EXPECT_EQ(orders.countToday(now()), c.next);
    }
    // Inserted by hand because order() needs a time. If this row counted, the next number would
    // jump to 1000000000.
    sql("INSERT INTO orders (user_code, pos_id, code, order_time) VALUES ('u', '" + kPos +
        "', '20240402999999999', NULL)");
    EXPECT_EQ(orders.countToday(now()), 1000001) << "an order without a time is on no day";

    EXPECT_EQ(orders.countToday(DateTime::local(2024, 4, 3, 9)), 10) << "the next day numbers its own orders";
    // 15:30 UTC on 2 April is 00:30 on 3 April in Japan, so the answer is that of the next day,
    // whose highest number is 9.
    EXPECT_EQ(orders.countToday(DateTime::utc(2024, 4, 2, 15, 30)), 10) << "a UTC moment counts the register's day";
}

// Every row a plan's scans read, kept or filtered out.
int64_t rowsRead(const Json& plan) {
    // Only scan nodes touch table or index rows. Nodes such as a sort or a limit pass on what
    // their children read, so adding them would count rows twice.
    int64_t rows = 0;
    const std::string node = plan.value("Node Type", "");
    if (node.find("Scan") != std::string::npos) {
        // Discarded rows are added because a scan may return a single row after reading thousands.
        rows += plan.value("Actual Rows", int64_t{0}) + plan.value("Rows Removed by Filter", int64_t{0}) +
                plan.value("Rows Removed by Index Recheck", int64_t{0});
    }
    // A node without children has no "Plans" entry, and the empty default ends the recursion
    // there.
    for (const auto& child : plan.value("Plans", Json::array())) rows += rowsRead(child);
    return rows;
}

// The next number costs the same at a day's last sale as at its first: the
// count reads one row of the day, not all of them.
TEST_F(OrderRepositoriesTest, TheDaysCountReadsOneRowHoweverManySalesTheDayHas) {
    // Both days get 3000 orders, numbered 000000 to 002999 and one second apart. The other day's
    // rows are there so that a scan reaching beyond the day would show as well.
    sql("INSERT INTO orders (user_code, pos_id, code, order_time)"
        " SELECT 'u', '" +
        kPos +
        "', d || lpad(n::text, 6, '0'), t::date + make_interval(secs => n)"
        " FROM generate_series(0, 2999) n,"
        " (VALUES ('20240401', '2024-04-01'::timestamp), ('20240402', '2024-04-02'::timestamp)) AS day(d, t)");
    // Fresh statistics let the planner choose for a table of 6000 rows. Without them the plan
    // could rest on outdated estimates.
    sql("ANALYZE orders");

    // The statement is taken from the log, so the plan examined belongs to the query the
    // repository really ran and not to a copy kept in this test.
    test::LogCapture log;
    EXPECT_EQ(orders.countToday(now()), 3000);
    std::string statement;
    std::istringstream logged(log.text());
    for (std::string text; std::getline(logged, text);) {
        // The seven characters skipped are "query: ". The substr in the statement starts at
        // position 9, just past the eight date digits of a code.
        if (const auto at = text.find("query: select coalesce((select substr(code, 9)"); at != std::string::npos)
            statement = text.substr(at + 7);
    }
    // Rewording the query in the repository makes the search above miss, and the test then stops
    // here.
    ASSERT_FALSE(statement.empty());
    // The ANALYZE option runs the statement, which is what yields actual row counts. The
    // parameters are the day and the date prefix of its codes, in the order the statement numbers
    // them.
    const auto explained = sql("EXPLAIN (ANALYZE, FORMAT JSON) " + statement, {Json("2024-04-02"), Json("20240402")});
    ASSERT_EQ(explained.size(), 1u);
    // The result is one row with one column, taken by position so its name does not matter. The
    // value may arrive as JSON or as text holding JSON, and both are accepted.
    Json plan = explained[0].begin().value();
    if (plan.is_string()) plan = Json::parse(plan.get<std::string>());
    EXPECT_LE(rowsRead(plan.at(0).at("Plan")), 1) << plan.dump();
}

// Codes are numbered per register, so a code alone does not identify an order. The second order
// has a valid code but belongs to another register and must not be found through this one.
TEST_F(OrderRepositoriesTest, AnOrderIsFoundByItsCodeAndRegister) {
    const std::string otherPos = "9a8b7c6d-0000-4e4e-8f8f-123456789abc";
    const auto stored = orders.add(order("C1", DateTime::local(2024, 4, 2, 9), "20240402000000"));
    auto elsewhere = order("C2", DateTime::local(2024, 4, 2, 9), "20240402000001");
    elsewhere.posIdRM = otherPos;
    orders.add(elsewhere);

    const auto found = orders.getByCode("20240402000000", kPos);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->uuidRM, stored.uuidRM);
    EXPECT_EQ(found->customerCodeRM, "C1");
    EXPECT_FALSE(orders.getByCode("20240402000001", kPos).has_value()) << "another register's order";
    EXPECT_FALSE(orders.getByCode("20240402000002", kPos).has_value()) << "a code no order has";
    EXPECT_THROW(orders.lockDay(now()), StateError) << "the day's lock lives in a transaction";
}

// For a session in UTC the clock's moment is still 1 April. A day taken from the session's zone
// would not match the codes' date, and the second sale could be given number 0 again.
TEST_F(OrderRepositoriesTest, SalesJustAfterMidnightGetConsecutiveCodesOnAServerInUtc) {
    ServiceRegistry utcRegister;
    utcRegister.registerInstance(std::make_shared<PostgresAccess>(utcConnection()));
    auto& access = utcRegister.get<PostgresAccess>();
    // Makes sure the connection option took effect, since otherwise the test would say nothing
    // about a UTC server.
    ASSERT_EQ(access.query("SELECT current_setting('TimeZone') AS zone")[0]["zone"], "UTC");
    LocalOrderRepositoryImpl utcOrders{utcRegister};

    EXPECT_EQ(storeSale(access, utcOrders, *clock), "20240402000000");
    EXPECT_EQ(storeSale(access, utcOrders, *clock), "20240402000001");
}

// Each thread acts as a register with its own registry and connection, because a shared connection
// would not make them compete for the day's lock.
TEST_F(OrderRepositoriesTest, FourRegistersAtOnceNeverShareACode) {
    constexpr int kRegisters = 4;
    constexpr int kSalesEach = 5;
    // Sized before the threads start and never resized, so each thread can fill its own list
    // without a mutex.
    std::vector<std::vector<std::string>> codesOf(kRegisters);
    std::vector<std::thread> registers;
    for (int r = 0; r < kRegisters; ++r) {
        // The number r is captured by value because the loop changes it while the threads run.
        registers.emplace_back([&, r] {
            ServiceRegistry own;
            own.registerInstance(std::make_shared<PostgresAccess>(utcConnection()));
            LocalOrderRepositoryImpl ownOrders{own};
            for (int i = 0; i < kSalesEach; ++i) {
                codesOf[r].push_back(storeSale(own.get<PostgresAccess>(), ownOrders, *clock));
            }
        });
    }
    // The lists may be read only after every thread has finished.
    for (auto& t : registers) t.join();

    std::vector<std::string> all;
    for (const auto& codes : codesOf) all.insert(all.end(), codes.begin(), codes.end());
    std::sort(all.begin(), all.end());
    std::vector<std::string> expected;
    for (int n = 0; n < kRegisters * kSalesEach; ++n) {
        char code[32];
        std::snprintf(code, sizeof code, "20240402%06d", n);
        expected.push_back(code);
    }
    // Equality with the full run from 20240402000000 to 20240402000019 rules out gaps as well as
    // duplicates. All codes have the same length, so sorting them as text is sorting by number.
    EXPECT_EQ(all, expected);
}

TEST_F(OrderRepositoriesTest, DeleteByIdRemovesOnlyThatOrder) {
    const auto kept = orders.add(order("C1", DateTime::local(2024, 3, 1, 10), "keep"));
    const auto gone = orders.add(order("C1", DateTime::local(2024, 3, 1, 11), "gone"));
    orders.deleteById(*gone.uuidRM);
    EXPECT_THROW(orders.getByUuid(*gone.uuidRM), NotFoundByOrderUuid);
    EXPECT_EQ(orders.getByUuid(*kept.uuidRM).codeRM, "keep");
    // Deleting an id that is already gone is no error, so a caller may repeat the call.
    EXPECT_NO_THROW(orders.deleteById(*gone.uuidRM)) << "an id that is no longer stored";
}

TEST_F(OrderRepositoriesTest, LinesAreStoredTogetherAndReadBackPerOrder) {
    const auto first = orders.add(order("C1", DateTime::local(2024, 3, 1, 10), "first"));
    const auto second = orders.add(order("C1", DateTime::local(2024, 3, 1, 11), "second"));
    const auto stored = lines.addAll({line(*first.uuidRM, "4901234567894", 0), line(*first.uuidRM, "49123456", 1),
                                      line(*second.uuidRM, "4901234567894", 0)});
    ASSERT_EQ(stored.size(), 3u);
    for (const auto& l : stored) EXPECT_TRUE(l.uuidRM.has_value());

    auto read = lines.getByOrderId(*first.uuidRM);
    ASSERT_EQ(read.size(), 2u);
    // The lines are put in cart order here, so the test does not depend on the order in which they
    // are read.
    std::sort(read.begin(), read.end(), [](const auto& a, const auto& b) { return a.cartIndexRM < b.cartIndexRM; });
    EXPECT_EQ(read[0].productCodeRM, "4901234567894");
    EXPECT_EQ(read[1].productCodeRM, "49123456");
    EXPECT_EQ(read[0].sellPriceRM, 550);
    EXPECT_EQ(read[0].productName25RM, "お茶 500ml");
    EXPECT_DOUBLE_EQ(read[0].taxValueRM, 81.48);

    // Both orders have a line for the same product, so this shows that lines are deleted by order
    // and not by product.
    lines.deleteByOrderId(*first.uuidRM);
    EXPECT_TRUE(lines.getByOrderId(*first.uuidRM).empty());
    EXPECT_EQ(lines.getByOrderId(*second.uuidRM).size(), 1u);
    EXPECT_NO_THROW(lines.deleteByOrderId(*first.uuidRM)) << "an order without lines";
}

// An empty order id fails because it is not a valid UUID. In the last case a good line precedes
// the bad one, so zero stored lines proves that the whole list is undone.
TEST_F(OrderRepositoriesTest, FailedLinesStoreNothingAndAreAddListOrderProductLinkException) {
    const auto stored = orders.add(order("C1", DateTime::local(2024, 3, 1, 10), "first"));
    struct Case {
        const char* what;
        std::vector<OrderProductLinkDto> lines;
        std::function<bool(const std::exception_ptr&)> isCause;  // kept inside the lines' failure
    };
    const std::vector<Case> cases = {
        {"no lines", {}, test::holds<StateError>},
        {"a line without its order", {line("", "4901234567894", 0)}, test::holds<DatabaseError>},
        {"a good line and one without a product",
         {line(*stored.uuidRM, "4901234567894", 0), line(*stored.uuidRM, std::nullopt, 1)},
         test::holds<DatabaseError>},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.isCause(test::nestedCauseOf<AddListOrderProductLinkException>([&] { lines.addAll(c.lines); })));
        EXPECT_EQ(storedLines(), 0);
    }
}

TEST_F(OrderRepositoriesTest, SaleStoredAsOneUnitIsKeptWholeOrNotAtAll) {
    // A unit whose lines fail leaves no header behind.
    EXPECT_THROW(access().transaction([&] {
        // The header insert succeeds, and it is the line without a product that fails. The
        // exception leaves the lambda, and that rolls the header back.
        const auto header = orders.add(order("C1", DateTime::local(2024, 3, 1, 10), "lost"));
        lines.addAll({line(*header.uuidRM, std::nullopt, 0)});
    }),
                 AddListOrderProductLinkException);
    EXPECT_EQ(storedOrders(), 0);
    EXPECT_EQ(storedLines(), 0);

    // transaction() hands back what the lambda returns, so the id given by the database can be
    // used after the commit.
    const auto header = access().transaction([&] {
        auto stored = orders.add(order("C1", DateTime::local(2024, 3, 1, 10), "kept"));
        lines.addAll({line(*stored.uuidRM, "4901234567894", 0)});
        return stored;
    });
    EXPECT_EQ(storedOrders(), 1);
    EXPECT_EQ(lines.getByOrderId(*header.uuidRM).size(), 1u);
}

TEST_F(OrderRepositoriesTest, TwoRegistersCountingTheSameDayNeverGetTheSameNumber) {
    // A second register with its own connection.
    ServiceRegistry otherRegister;
    otherRegister.registerInstance(std::make_shared<PostgresAccess>(db.connectionString()));
    LocalOrderRepositoryImpl otherOrders{otherRegister};

    // Written by the second thread and read only after join(), so it needs no lock.
    std::optional<int64_t> otherCount;
    // Declared outside the transaction because the thread must outlive it. Joining inside would
    // hang: the other register waits for a lock that is released only when this transaction ends.
    std::thread other;
    const int64_t firstCount = access().transaction([&] {
        // This takes the day's lock, so the thread started below has to wait in its own
        // countToday.
        const auto count = orders.countToday(now());
        orders.add(order("C1", now(), "20240402000000"));
        other = std::thread([&] {
            otherCount = otherRegister.get<PostgresAccess>().transaction([&] { return otherOrders.countToday(now()); });
        });
        // Commit only once the other register is waiting for the day's lock.
        for (int i = 0; i < 1000; ++i) {
            // Locks not yet granted are visible in pg_locks. That view covers the whole server, so
            // the query keeps to this database, where waits in others cannot be mistaken for ours.
            const auto waiting = committed(
                "SELECT count(*) AS n FROM pg_locks WHERE locktype = 'advisory' AND NOT granted"
                " AND database = (SELECT oid FROM pg_database WHERE datname = current_database())");
            if (waiting[0]["n"] == 1) break;
            // With 1000 rounds of 10 ms the wait ends after roughly ten seconds, and the
            // transaction then commits anyway.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return count;
    });
    other.join();
    ASSERT_TRUE(otherCount.has_value());
    EXPECT_EQ(firstCount, 0);
    // The second count runs once the first order is committed, sees number 0 taken and gives 1.
    EXPECT_EQ(*otherCount, 1);
}

TEST_F(OrderRepositoriesTest, DatabaseFailuresReachTheCallerUnchanged) {
    auto noCashier = order("C1", DateTime::local(2024, 3, 1, 10), "first");
    // An order without a cashier is refused by the database, and that error arrives without a
    // wrapper.
    noCashier.userCodeRM.reset();
    EXPECT_THROW(orders.add(noCashier), DatabaseError);
    EXPECT_EQ(storedOrders(), 0);

    // Each call meets a database that has gone away.
    const std::string id = "0b8e4f3a-1111-4a2b-9c3d-123456789abc";
    // Reading an order by its id and adding lines are left out because they wrap failures in
    // exceptions of their own, as the tests above show.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"add", [&] { orders.add(order("C1", DateTime::local(2024, 3, 1, 10), "first")); }},
        {"range",
         [&] {
             orders.getByCustomerCodeWhereTimeRage("C1", DateTime::local(2024, 3, 2), 10, 0,
                                                   DateTime::local(2024, 3, 1));
         }},
        {"countToday", [&] { orders.countToday(now()); }},
        {"getByCode", [&] { orders.getByCode("20240402000000", kPos); }},
        {"deleteById", [&] { orders.deleteById(id); }},
        {"getByOrderId", [&] { lines.getByOrderId(id); }},
        {"deleteByOrderId", [&] { lines.deleteByOrderId(id); }},
    };
    for (const auto& [what, call] : calls) {
        SCOPED_TRACE(what);
        // Each call gets its own outage, ended before the next begins, so no result depends on the
        // call before it.
        databaseAway();
        EXPECT_THROW(call(), DatabaseConnectError);
        databaseBack();
    }
}

}  // namespace
}  // namespace pos
