/*
 * Follows a register's own row in the database through its life: creation at the first start,
 * setup with a name and store, opening and closing of a session, and the reads in between.
 * PosService does the work, and the tests check both its answers and the row itself, read by
 * direct SQL. The row is found by the machine's device id and kept in memory between writes, so
 * several tests look at what happens when a second connection or an earlier write is involved. Two
 * starts at once are kept apart by a database lock held during the transaction.
 */
#include "application/register/pos_service.h"

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "application/services_db_fixture.h"
#include "domain/core/state_error.h"
#include "platform/service_registry.h"
#include "support/log_capture.h"

namespace pos {
namespace {

class PosServiceTest : public test::ServicesDbTest {
protected:
    PosService& registers() { return service<PosService>(); }

    // Reads past the service's kept copy, so the tests see what is stored. The id and the date are
    // turned into text to allow plain comparisons, and the order by id makes the result the same
    // on each run.
    std::vector<Json> rowsOfThisMachine() {
        return committed(
            "SELECT id::text, name, user_id, device_id, product_id, store_id, is_configured, exchange_money,"
            " to_char(store_opening_date, 'YYYY-MM-DD HH24:MI:SS') AS store_opening_date"
            " FROM pos WHERE device_id = 'machine-a' ORDER BY id");
    }

    // Waits, within a bound, until another connection waits for an advisory lock.
    bool anotherRegisterWaitsForALock() {
        // Up to 1000 tries with 10 ms between them, so about 10 seconds before it gives up. A
        // fixed sleep would either be too short on a slow machine or waste time on a fast one.
        for (int i = 0; i < 1000; ++i) {
            // Asks for advisory locks that are wanted but not granted, in this database alone, so
            // that work in other databases on the same server does not count.
            const auto waiting = committed(
                "SELECT count(*) AS n FROM pg_locks WHERE locktype = 'advisory' AND NOT granted"
                " AND database = (SELECT oid FROM pg_database WHERE datname = current_database())");
            if (waiting[0]["n"] == 1) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

TEST_F(PosServiceTest, FirstStartCreatesOneUnconfiguredRowAndLaterStartsNone) {
    EXPECT_EQ(registers().getCurrent(), std::nullopt);
    EXPECT_FALSE(registers().isConfigured());
    EXPECT_FALSE(registers().inSession());

    const auto created = registers().createIfNotExist();
    ASSERT_TRUE(created.has_value());
    // A UUID written as text has 36 characters: 32 digits and 4 hyphens.
    EXPECT_EQ(created->idRM.size(), 36u);
    EXPECT_EQ(created->nameRM, "");
    EXPECT_EQ(created->deviceIdRM, "machine-a");
    EXPECT_EQ(created->productIdRM, "test-machine");
    EXPECT_FALSE(created->isConfiguredRM);
    EXPECT_FALSE(registers().isConfigured()) << "the shell shows the register setup";

    // None means that no row was created. It is the answer of each later start, not an error.
    EXPECT_EQ(registers().createIfNotExist(), std::nullopt);
    const auto rows = rowsOfThisMachine();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["id"], created->idRM);
    EXPECT_EQ(rows[0]["is_configured"], false);
    EXPECT_EQ(rows[0]["user_id"], nullptr);
    EXPECT_EQ(rows[0]["store_id"], nullptr);
    EXPECT_EQ(registers().getCurrent()->idRM, created->idRM);
}

TEST_F(PosServiceTest, TwoStartsOfOneMachineAtOnceMakeOneRow) {
    // A second start of this machine, with its own connection.
    ServiceRegistry secondStart;
    secondStart.registerInstance(std::make_shared<PostgresAccess>(db.connectionString()));
    test::registerRegisterServices(secondStart, kDevice);

    std::optional<PosDto> first, second;
    std::thread other;
    // Keeps the first start's transaction open while the second one runs, which is the moment when
    // both could find no row and both insert one.
    access().transaction([&] {
        first = registers().createIfNotExist();
        // Not committed yet: the second start must wait instead of finding no row.
        other = std::thread([&] { second = secondStart.get<PosService>().createIfNotExist(); });
        // On failure this leaves the lambda, not the test, so the join below still runs. A thread
        // destroyed without a join would end the whole program.
        ASSERT_TRUE(anotherRegisterWaitsForALock()) << "the second start did not wait for the first";
    });
    // Joined after the transaction, not inside it: the second start waits for a lock that is
    // released when the transaction ends, so joining earlier would leave both waiting for each
    // other.
    other.join();

    ASSERT_TRUE(first.has_value());
    // The second start got the lock after the commit, found the row and made none of its own.
    EXPECT_EQ(second, std::nullopt);
    ASSERT_EQ(rowsOfThisMachine().size(), 1u);

    // Setup from the second start at the same time also finds that row.
    const auto configured = secondStart.get<PosService>().configPos("レジ2", 1);
    EXPECT_EQ(configured.idRM, first->idRM);
    EXPECT_EQ(rowsOfThisMachine().size(), 1u);
}

TEST_F(PosServiceTest, OfSeveralRowsOfOneMachineTheSameOneIsAlwaysTaken) {
    // The row with the lowest id is neither the first nor the last inserted, and it is the only
    // unconfigured one. A choice by insertion order or by configured state would therefore give
    // another name.
    exec(
        "INSERT INTO pos (id, name, device_id, product_id, is_configured) VALUES"
        "  ('ffffffff-0000-4000-8000-000000000000', 'later', 'machine-a', 'p', true),"
        "  ('00000000-0000-4000-8000-000000000001', 'kept', 'machine-a', 'p', false),"
        "  ('80000000-0000-4000-8000-000000000000', 'other', 'machine-a', 'p', true)");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(registers().getCurrent()->nameRM, "kept");
        EXPECT_FALSE(registers().isConfigured());
    }
    // Renaming the kept row does not move the choice to another one.
    registers().configPos("レジ1", 1);
    EXPECT_EQ(registers().getCurrent()->idRM, "00000000-0000-4000-8000-000000000001");
    EXPECT_TRUE(registers().isConfigured());
}

TEST_F(PosServiceTest, InSessionOnlyWithAUserAChangeFloatAndADate) {
    registers().createIfNotExist();
    registers().addUserInfo({.exchangeMoney = 30000, .storeOpeningDate = "2024/03/01", .userId = 5});
    EXPECT_TRUE(registers().inSession());
    struct Case {
        const char* what;
        const char* assignment;
    };
    for (const auto& c :
         {Case{"no user", "user_id = NULL"}, Case{"user -1", "user_id = -1"},
          Case{"no change float", "exchange_money = NULL"}, Case{"change float -1", "exchange_money = -1"},
          Case{"no business date", "store_opening_date = NULL"}}) {
        SCOPED_TRACE(c.what);
        // Puts the row back to a full session before each case, so that exactly one value is
        // missing or -1 when the question is asked.
        exec("UPDATE pos SET user_id = 5, exchange_money = 30000, store_opening_date = '2024-03-01'");
        changeRegisterRow(std::string("UPDATE pos SET ") + c.assignment);
        EXPECT_FALSE(registers().inSession());
    }
    // A date read as empty text is no date either.
    PosDto row = *registers().getCurrent();
    row.userIdRM = 5;
    row.exchangeMoneyRM = 0;
    row.storeOpeningDateRM = "";
    EXPECT_FALSE(PosService::inSession(row));
    row.storeOpeningDateRM = "2024-03-01T00:00:00.000";
    EXPECT_TRUE(PosService::inSession(row)) << "a change float of 0 yen is a change float";
}

// The row is read once and kept: a start's questions and a sale's share one
// read; each write of it (setup, the day's opening, its closing) is seen by
// the next question, which reads it once again.
TEST_F(PosServiceTest, TheRowIsReadOnceAndEachWriteOfItIsSeenNext) {
    // Counts the logged reads of the register row by device id: a line must contain all three
    // pieces of text to be counted.
    const auto rowReads = [](test::LogCapture& log) {
        return log.linesWith({"read: select", "from public.\"pos\"", "device_id = $"});
    };
    // The row is created before the log is captured, so the reads of this first start do not
    // count.
    registers().createIfNotExist();
    {
        test::LogCapture log;
        registers().createIfNotExist();
        EXPECT_FALSE(registers().isConfigured());
        EXPECT_FALSE(registers().inSession());
        EXPECT_EQ(service<RegisterRows>().current()->nameRM, "") << "the sale's copy is the same";
        // Four questions through two services give one read, so the kept row is shared between
        // them and not held by each service for itself.
        EXPECT_EQ(rowReads(log), 1) << "a later start, which finds its row";
    }
    struct Case {
        const char* what;
        std::function<void()> write;
        std::function<void(const PosDto&)> seen;
    };
    // The cases build on each other: the closing expects the name that the setup stored two rounds
    // before.
    const Case cases[] = {
        {"the setup", [&] { registers().configPos("レジ3", 3); },
         [](const PosDto& row) {
             EXPECT_EQ(row.nameRM, "レジ3");
             EXPECT_EQ(row.storeIdRM, 3);
             EXPECT_TRUE(row.isConfiguredRM);
         }},
        {"the opening",
         [&] { registers().addUserInfo({.exchangeMoney = 30000, .storeOpeningDate = "2024/03/01", .userId = 5}); },
         [](const PosDto& row) {
             EXPECT_TRUE(PosService::inSession(row));
             EXPECT_EQ(row.exchangeMoneyRM, 30000);
         }},
        {"the closing", [&] { registers().endSession(); },
         [](const PosDto& row) {
             EXPECT_FALSE(PosService::inSession(row));
             EXPECT_EQ(row.nameRM, "レジ3") << "the rest as it was";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The write comes before the capture starts, so reads it makes for itself are left out.
        // What is counted is the one read the first question needs, while the two after it use the
        // kept row.
        c.write();
        test::LogCapture log;
        c.seen(registers().requireCurrent());
        c.seen(*service<RegisterRows>().current());
        registers().inSession();
        EXPECT_EQ(rowReads(log), 1);
    }
}

TEST_F(PosServiceTest, SessionWritesMarkTheRegisterConfiguredAndTheEndClearsThem) {
    // Without a row this write reports false and does not create one, unlike setup, which makes
    // the row it needs.
    EXPECT_FALSE(registers().addUserInfo({.userId = 5})) << "a write without a row says so";
    EXPECT_EQ(registers().getCurrent(), std::nullopt) << "nothing is written without a row";

    registers().createIfNotExist();
    EXPECT_TRUE(registers().addUserInfo({.userId = 5}));
    auto row = rowsOfThisMachine().at(0);
    EXPECT_EQ(row["user_id"], 5);
    EXPECT_EQ(row["is_configured"], true) << "a login configures the register too";
    EXPECT_EQ(row["exchange_money"], nullptr);

    // No user is given here. A value left out means no change, not none, so the user of the
    // earlier login stays.
    registers().addUserInfo({.exchangeMoney = 25000, .storeOpeningDate = "2024/03/02"});
    row = rowsOfThisMachine().at(0);
    EXPECT_EQ(row["user_id"], 5) << "values not given keep theirs";
    EXPECT_EQ(row["exchange_money"], 25000);
    // The date comes in with slashes and no time, and is stored as midnight of that day.
    EXPECT_EQ(row["store_opening_date"], "2024-03-02 00:00:00");
    EXPECT_TRUE(registers().inSession());

    registers().endSession();
    row = rowsOfThisMachine().at(0);
    EXPECT_EQ(row["user_id"], nullptr);
    EXPECT_EQ(row["exchange_money"], nullptr);
    EXPECT_EQ(row["store_opening_date"], nullptr);
    EXPECT_FALSE(registers().inSession());
    // Closing clears the user, the change float and the date but leaves the setup in place, so the
    // next day does not start with the setup page.
    EXPECT_TRUE(registers().isConfigured());
}

TEST_F(PosServiceTest, EndingASessionNeedsTheRegisterRow) {
    // There is no row yet, so both calls throw. A missing row is an error here, while getCurrent
    // answers none and addUserInfo answers false.
    EXPECT_THROW(registers().endSession(), StateError);
    EXPECT_THROW(registers().requireCurrent(), StateError);
}

TEST_F(PosServiceTest, SetupKeepsTheRowsIdOrMakesTheRowConfigured) {
    // A machine without a row: setup makes it, configured.
    const auto made = registers().configPos("レジ1", 2);
    EXPECT_EQ(made.nameRM, "レジ1");
    EXPECT_EQ(made.storeIdRM, 2);
    EXPECT_TRUE(made.isConfiguredRM);
    EXPECT_TRUE(registers().isConfigured());

    // Setup again: the same row, so what refers to the register stays linked.
    registers().addUserInfo({.exchangeMoney = 1000, .storeOpeningDate = "2024/03/01", .userId = 7});
    const auto moved = registers().configPos("レジ9", 3);
    // The id must be the same as before, since a new row would cut the links of everything that
    // refers to the old one.
    EXPECT_EQ(moved.idRM, made.idRM);
    EXPECT_EQ(moved.nameRM, "レジ9");
    EXPECT_EQ(moved.storeIdRM, 3);
    EXPECT_EQ(moved.userIdRM, 7) << "the rest as it was";
    EXPECT_TRUE(moved.isConfiguredRM);
    const auto rows = rowsOfThisMachine();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["name"], "レジ9");
    EXPECT_EQ(rows[0]["store_id"], 3);
    EXPECT_EQ(rows[0]["exchange_money"], 1000);
}

TEST_F(PosServiceTest, SetupOnAnUnconfiguredRowAnswersItConfigured) {
    const auto created = registers().createIfNotExist();
    const auto configured = registers().configPos("レジ1", 1);
    // Setup fills the row made at the first start and does not add a second one.
    EXPECT_EQ(configured.idRM, created->idRM);
    EXPECT_TRUE(configured.isConfiguredRM);
    EXPECT_EQ(rowsOfThisMachine().at(0)["is_configured"], true);
}

TEST_F(PosServiceTest, RegisterNamesOfAStore) {
    // Two registers in store 1, one of them without a name, and one in store 2 that must not
    // appear in the answer for store 1.
    exec(
        "INSERT INTO pos (name, device_id, product_id, store_id) VALUES ('レジ1', 'm1', 'p', 1), (NULL, 'm2', 'p', 1),"
        " ('レジ3', 'm3', 'p', 2)");
    auto names = registers().getAllPosNo(1);
    // The order of the names is not part of what is checked, so they are sorted before the
    // comparison. The register without a name comes back as an empty text and is not left out.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"", "レジ1"}));
    EXPECT_TRUE(registers().getAllPosNo(9).empty());
}

TEST_F(PosServiceTest, TheDeviceLockIsRefusedOutsideATransaction) {
    // There is no transaction here, so the call throws. The start of two programs at once relies
    // on the lock lasting until a commit, and outside a transaction there is no commit to hold it
    // for.
    EXPECT_THROW(registry.get<LocalPosRepository>().lockDevice("machine-a"), StateError);
}

}  // namespace
}  // namespace pos
