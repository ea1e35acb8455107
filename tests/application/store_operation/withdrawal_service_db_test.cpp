/*
 * Checks how a withdrawal becomes a row and how that row is stored. The first two tests call the
 * static build() with hand-made parts and need no database. The others run saveWithdrawData()
 * against a real one, through the repository and the transaction runner, and read the table back
 * with SQL. Both groups use the same fixed time, which build() takes as an argument and the
 * service takes from its clock.
 */
#include "application/store_operation/withdrawal_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "domain/core/date_time.h"
#include "infrastructure/impl_repositories/local_withdrawal_repository_impl.h"
#include "infrastructure/impl_repositories/postgres_transaction_runner.h"
#include "infrastructure/impl_repositories/sales_db_fixture.h"
#include "support/manual_clock.h"

namespace pos {
namespace {

// The code is optional so that a user without one can be tested; the row then has to hold the
// empty text.
UserDto cashier(std::optional<std::string> code) {
    UserDto user;
    user.idRM = 7;
    user.userCodeRM = std::move(code);
    return user;
}

// A log without an id is not the same as no log at all: the first gives an empty text in the row,
// the second no value.
ActivityLogsDto logWithId(std::optional<std::string> id) {
    ActivityLogsDto log;
    log.uuidRM = std::move(id);
    return log;
}

ActivityLogUserLinksDto linkWithId(std::optional<std::string> id) {
    ActivityLogUserLinksDto link;
    link.uuidRM = std::move(id);
    return link;
}

// The id is a plain string here, so an empty one plays the part of the missing id.
PosDto registerWithId(std::string id) {
    PosDto pos;
    pos.idRM = std::move(id);
    return pos;
}

// A local time, because the stored column is compared as wall-clock text. The single-digit month,
// day and second also show that the text is padded, as in 18:30:05.
const DateTime kNow = DateTime::local(2024, 3, 1, 18, 30, 5);

// Which value lands in which column, and how absent values are written.
TEST(WithdrawalRowTest, ColumnsTakeTheValuesOfTheSale) {
    const auto row = WithdrawalService::build(logWithId("log-1"), linkWithId("link-1"), 12000, "両替用",
                                              registerWithId("pos-1"), cashier("123456789012345"), kNow);
    // The row has no id before it is stored; the database gives it one at the insert.
    EXPECT_FALSE(row.idRM);
    EXPECT_EQ(row.userCodeRM, "123456789012345");
    EXPECT_EQ(row.withdrawMoneyRM, 12000);
    EXPECT_EQ(row.posIdRM, "pos-1");
    EXPECT_EQ(row.withdrawTimeRM, kNow);
    EXPECT_EQ(row.activityLogIdRM, "log-1");
    EXPECT_EQ(row.noteRM, "両替用");
    EXPECT_EQ(row.activityLogUserLinkIdRM, "link-1");
}

TEST(WithdrawalRowTest, AbsentPartsAreNoneOrTheEmptyText) {
    struct Case {
        const char* name;
        std::optional<ActivityLogsDto> log;
        std::optional<ActivityLogUserLinksDto> link;
        std::optional<PosDto> pos;
        std::optional<std::string> expectedLogId;
        std::optional<std::string> expectedLinkId;
        std::optional<std::string> expectedPosId;
    };
    // The amount is absent in both cases and stays absent, so a missing amount never turns into 0.
    const Case cases[] = {
        {"nothing read", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"rows without ids", logWithId(std::nullopt), linkWithId(std::nullopt), registerWithId(""), "", "", ""},
    };
    for (const auto& c : cases) {
        const auto row = WithdrawalService::build(c.log, c.link, std::nullopt, "", c.pos, cashier(std::nullopt), kNow);
        EXPECT_EQ(row.activityLogIdRM, c.expectedLogId) << c.name;
        EXPECT_EQ(row.activityLogUserLinkIdRM, c.expectedLinkId) << c.name;
        EXPECT_EQ(row.posIdRM, c.expectedPosId) << c.name;
        EXPECT_EQ(row.userCodeRM, "") << c.name;  // the column is NOT NULL
        EXPECT_FALSE(row.withdrawMoneyRM) << c.name;
    }
}

class WithdrawalServiceDbTest : public test::SalesDbTest {
protected:
    // Builds a new service on each call, but over the same registry and clock, so calls within a
    // test work on the same database at the same time of day.
    WithdrawalService service() {
        return WithdrawalService(std::make_shared<LocalWithdrawalRepositoryImpl>(registry),
                                 std::make_shared<PostgresTransactionRunner>(registry), clock);
    }
    // Set from kNow and never moved in these tests, which makes the stored time predictable to the
    // second.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(kNow.toTimePoint());
};

TEST_F(WithdrawalServiceDbTest, StoresTheRowAndAnswersItWithItsNewId) {
    const std::string log = "0b4f5c4e-3a43-4d7a-9d59-4a1f1b6a6b01";
    const auto stored = service().saveWithdrawData(logWithId(log), std::nullopt, 5000, "note", std::nullopt,
                                                   cashier("123456789012345"));
    ASSERT_TRUE(stored.idRM);

    // Looks the row up by the id that was answered, so a wrong id fails here as well. The log id
    // is cast to text to be compared with the string passed in, and the link and register that
    // were not given have to be NULL.
    const auto rows =
        sql("SELECT user_code, withdraw_money, pos_id, activity_log_id::text AS log, note, activity_log_user_link_id, "
            "to_char(withdraw_time, 'YYYY-MM-DD HH24:MI:SS') AS at FROM withdrawal WHERE id = $1",
            {*stored.idRM});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["withdraw_money"], 5000);
    EXPECT_EQ(rows[0]["log"], log);
    EXPECT_TRUE(rows[0]["pos_id"].is_null());
    EXPECT_TRUE(rows[0]["activity_log_user_link_id"].is_null());
    EXPECT_EQ(rows[0]["note"], "note");
    // The register's wall-clock time, as the clock gave it.
    EXPECT_EQ(rows[0]["at"], "2024-03-01 18:30:05");
}

TEST_F(WithdrawalServiceDbTest, AMissingTableIsMadeBeforeTheInsert) {
    // A database that start-up has not brought up to date: the table may be missing.
    sql("DROP TABLE IF EXISTS withdrawal");
    // The save has to make the table itself, as nothing between the drop and this call does. The
    // count below then shows that the new table and its row were both committed.
    const auto stored =
        service().saveWithdrawData(std::nullopt, std::nullopt, 100, "", std::nullopt, cashier("123456789012345"));
    EXPECT_TRUE(stored.idRM);
    EXPECT_EQ(committed("SELECT count(*) AS n FROM withdrawal")[0]["n"], 1);
}

// The exception type is left open; what counts is that the error is not swallowed and that no row
// remains after it.
TEST_F(WithdrawalServiceDbTest, AFailedInsertReachesTheCallerAndStoresNothing) {
    // A register id that is not a UUID is refused by the column.
    EXPECT_ANY_THROW(service().saveWithdrawData(std::nullopt, std::nullopt, 100, "", registerWithId("not-a-uuid"),
                                                cashier("123456789012345")));
    EXPECT_EQ(committed("SELECT count(*) AS n FROM withdrawal")[0]["n"], 0);
}

}  // namespace
}  // namespace pos
