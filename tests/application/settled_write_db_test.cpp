/*
 * Checks that a till write whose COMMIT is cut on its way through a relay is stored once and
 * answered truthfully. One table lists the writes and another the ways to cut: their product
 * drives the cases that can be settled at once, the writes alone drive those where no look-up gets
 * through. Restores have tests of their own, because they hand a cart back as well as delete it.
 * The cut is armed just before the call under test, since it is meant for the next COMMIT.
 */
#include "application/settled_write.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "application/register/activity_logs_service.h"
#include "application/sale/reserved_service.h"
#include "application/till_db_fixture.h"
#include "domain/core/database_error.h"
#include "domain/core/write_outcome_unknown_exception.h"
#include "platform/write_key.h"
#include "support/commit_cutting_relay.h"

namespace pos {
namespace {

// The till of the store's fixture, under the name its tests use.
class SettledWriteTest : public test::TillDbTest {};

// A write of the till, what it leaves stored, and what a second one would add.
struct Write {
    const char* name;
    // Takes the test as an argument, because the table exists apart from a running fixture; what
    // it calls there has to be public.
    std::function<void(SettledWriteTest&, const std::string& key)> press;
    // Run after the last press; an ASSERT in it leaves just this function, not the test that
    // called it.
    std::function<void(SettledWriteTest&)> expectStoredOnce;
    // The write's content is its key: the key pressed with it is not its own.
    bool keyedByContent;
};

// A row added here gets one case for each cut and one more with the look-up refused. The name
// becomes part of a GoogleTest name, so it must be unique and hold only letters, digits and
// underscores.
const Write kWrites[] = {
    {"withdrawal", [](SettledWriteTest& t, const std::string& key) { t.withdraw(key); },
     [](SettledWriteTest& t) {
         const auto rows = t.committed("SELECT withdraw_money, note FROM withdrawal");
         ASSERT_EQ(rows.size(), 1u) << "one withdrawal, one row";
         EXPECT_EQ(rows[0]["withdraw_money"], 3000);
         EXPECT_EQ(rows[0]["note"], "両替");
     },
     false},
    {"hold", [](SettledWriteTest& t, const std::string& key) { t.hold(key); },
     [](SettledWriteTest& t) {
         // Cart and line are counted apart, so a hold stored twice or without its product shows.
         EXPECT_EQ(t.count("reserved"), 1) << "one hold, one held cart";
         EXPECT_EQ(t.count("reserved_product_link"), 1);
     },
     false},
    {"closing", [](SettledWriteTest& t, const std::string& key) { t.close(key); },
     [](SettledWriteTest& t) {
         const auto rows =
             t.committed("SELECT ending_cash, closing_time IS NOT NULL AS closed FROM activity_logs WHERE pos_id = '" +
                         t.tillPos.idRM + "'");
         ASSERT_EQ(rows.size(), 1u);
         EXPECT_EQ(rows[0]["ending_cash"], 12000);
         EXPECT_EQ(rows[0]["closed"], true);
         // The closing ends the working periods too: none may be left open, at this register or
         // another.
         EXPECT_EQ(
             t.committed("SELECT count(*) AS n FROM activity_log_user_links WHERE end_working_time IS NULL")[0]["n"],
             0);
     },
     false},
    {"opening", [](SettledWriteTest& t, const std::string& key) { t.logIn(key); },
     [](SettledWriteTest& t) {
         EXPECT_EQ(
             t.committed("SELECT count(*) AS n FROM activity_logs WHERE pos_id = '" + t.tillPos.idRM + "'")[0]["n"], 1)
             << "the login joins the open log";
         EXPECT_EQ(t.committed("SELECT count(*) AS n FROM activity_log_user_links WHERE user_id = 6")[0]["n"], 1)
             << "one login, one working period";
     },
     false},
    {"negotiated_price", [](SettledWriteTest& t, const std::string& key) { t.negotiate(key); },
     [](SettledWriteTest& t) {
         const auto rows = t.committed("SELECT new_price, customer_code FROM strategy_products");
         ASSERT_EQ(rows.size(), 1u) << "one save, one price";
         EXPECT_EQ(rows[0]["new_price"], 900);
     },
     false},
    {"device_save", [](SettledWriteTest& t, const std::string&) { t.saveDevices(); },
     [](SettledWriteTest& t) {
         // A link without a printer reads as "-", so it can be compared as text and comes before
         // "Receipt".
         const auto links =
             t.committed("SELECT coalesce(printer_id, '-') AS printer FROM pos_peripheral_link WHERE pos_id = '" +
                         t.tillPos.idRM + "' ORDER BY printer");
         ASSERT_EQ(links.size(), 2u) << "two devices, two links";
         EXPECT_EQ(links[0]["printer"], "-");
         EXPECT_EQ(links[1]["printer"], "Receipt");
     },
     true},
};

struct Cut {
    const char* name;
    test::CommitCuttingRelay::Cut how;
    // What the first press must answer; for a restore, whether the cart left its hold.
    bool storedAtFirstPress;
};

// Only commit_lost leaves nothing stored, so it alone makes the test press a second time.
const Cut kCuts[] = {{"answer_lost", test::CommitCuttingRelay::Cut::answerLost, true},
                     {"commit_lost", test::CommitCuttingRelay::Cut::commitLost, false},
                     {"commit_late", test::CommitCuttingRelay::Cut::commitLate, true}};

struct WriteAndCut {
    Write write;
    Cut cut;
};

// GoogleTest finds this through the namespace of its argument; without it a failing case would be
// shown as raw bytes.
void PrintTo(const WriteAndCut& c, std::ostream* out) { *out << c.write.name << "/" << c.cut.name; }

class SettledWriteCutTest : public SettledWriteTest, public ::testing::WithParamInterface<WriteAndCut> {};

// The answer says whether the write was stored, never a guess: the cashier
// presses again only when told it was not, and one row is stored.
TEST_P(SettledWriteCutTest, ALostAnswerIsSettledAndTheWriteIsStoredOnce) {
    const auto& [write, cut] = GetParam();
    relay->cutNextCommit(cut.how);
    // A press that returns counts as stored; only a lost connection changes this.
    bool stored = true;
    try {
        write.press(*this, newWriteKey());
    } catch (const DatabaseConnectionLostError& e) {
        EXPECT_FALSE(dynamic_cast<const DatabaseOutcomeUnknownError*>(&e)) << "settled, not passed on unknown";
        stored = false;
    }
    // An uncut press would also answer that it stored, so the cut itself has to be proved.
    EXPECT_EQ(relay->cuts(), 1) << "the write's COMMIT was cut";
    EXPECT_EQ(stored, cut.storedAtFirstPress);
    // With a new key nothing ties this press to the first, so a withdrawal wrongly reported as not
    // stored would leave two rows.
    if (!stored) write.press(*this, newWriteKey());
    write.expectStoredOnce(*this);
}

INSTANTIATE_TEST_SUITE_P(EveryWrite, SettledWriteCutTest, ::testing::ValuesIn([] {
                             std::vector<WriteAndCut> cases;
                             for (const auto& write : kWrites) {
                                 for (const auto& cut : kCuts) cases.push_back({write, cut});
                             }
                             return cases;
                         }()),
                         [](const auto& test) {
                             // Joined by an underscore, because the slash that PrintTo writes is
                             // not allowed in a test name.
                             return std::string(test.param.write.name) + "_" + test.param.cut.name;
                         });

class SettledWriteUnknownTest : public SettledWriteTest, public ::testing::WithParamInterface<Write> {};

void PrintTo(const Write& w, std::ostream* out) { *out << w.name; }

// Stored, then neither the answer nor the look-up came through: the write is
// of unknown outcome and its key is kept; the next press sends the same key
// once the database is back and stores nothing twice.
TEST_P(SettledWriteUnknownTest, AWriteThatCannotBeLookedUpKeepsItsKeyForTheNextPress) {
    const Write& write = GetParam();
    const std::string key = newWriteKey();
    relay->cutNextCommit(test::CommitCuttingRelay::Cut::answerLost);
    // The press still gets as far as its COMMIT with this set, as the count of cuts below proves;
    // it is the look-up after it that cannot connect.
    relay->refuseConnections(true);
    try {
        write.press(*this, key);
        ADD_FAILURE() << "the register answered as if it knew";
    } catch (const WriteOutcomeUnknownException& e) {
        // A write keyed by its content ignores the key it is pressed with, so there is nothing to
        // compare the exception's key to.
        if (!write.keyedByContent) {
            EXPECT_EQ(e.key(), key);
        }
    }
    EXPECT_EQ(relay->cuts(), 1);

    relay->refuseConnections(false);
    write.press(*this, key);
    write.expectStoredOnce(*this);
}

INSTANTIATE_TEST_SUITE_P(EveryWrite, SettledWriteUnknownTest, ::testing::ValuesIn(kWrites),
                         [](const auto& test) { return std::string(test.param.name); });

// A restore reads the held cart and deletes it in one unit: whatever is cut,
// the cart is either in the sale or still held, never neither nor both.
class RestoreCutTest : public SettledWriteTest, public ::testing::WithParamInterface<Cut> {};

void PrintTo(const Cut& c, std::ostream* out) { *out << c.name; }

TEST_P(RestoreCutTest, ARestoreWhoseAnswerWasLostTellsWhetherTheCartLeftItsHold) {
    // Held before the cut is armed, so that the hold's own COMMIT is not the one cut.
    hold(newWriteKey());
    relay->cutNextCommit(GetParam().how);
    std::optional<ReservedData> restored;
    try {
        // Assigned only when the call returns, so an empty value below means that the restore
        // threw.
        restored = held().getReservedData();
    } catch (const DatabaseConnectionLostError& e) {
        EXPECT_FALSE(dynamic_cast<const DatabaseOutcomeUnknownError*>(&e)) << "settled, not passed on unknown";
    }
    EXPECT_EQ(relay->cuts(), 1) << "the restore's COMMIT was cut";
    EXPECT_EQ(restored.has_value(), GetParam().storedAtFirstPress);
    if (restored) {
        EXPECT_EQ(restored->rows.size(), 1u);
        EXPECT_EQ(count("reserved"), 0) << "restored, so no longer held";
    } else {
        EXPECT_EQ(count("reserved"), 1) << "not restored, so still held";
        // No cut is armed any more, so the second try has to hand over the cart and end its hold.
        restored = held().getReservedData();
        EXPECT_EQ(restored->rows.size(), 1u);
        EXPECT_EQ(count("reserved"), 0);
    }
}

TEST_F(SettledWriteTest, ARestoreOfUnknownOutcomeKeepsTheCartReadUntilItIsSettled) {
    hold(newWriteKey());
    relay->cutNextCommit(test::CommitCuttingRelay::Cut::answerLost);
    relay->refuseConnections(true);
    std::optional<ReservedData> pending;
    try {
        held().getReservedData();
        ADD_FAILURE() << "the register answered as if it knew";
    } catch (const RestoreOutcomeUnknownException& e) {
        // The exception carries the cart that was read; it is copied out because the exception
        // ends with this block.
        pending = e.restored();
    }
    ASSERT_TRUE(pending.has_value());
    EXPECT_EQ(pending->rows.size(), 1u);
    // Asking again while the relay still refuses must throw again rather than answer false, which
    // would say that the cart is still held.
    EXPECT_THROW(held().settleRestore(pending->heldId), WriteOutcomeUnknownException) << "still away";

    relay->refuseConnections(false);
    EXPECT_TRUE(held().settleRestore(pending->heldId)) << "the restore took the cart out of its hold";
    EXPECT_EQ(count("reserved"), 0);
}

INSTANTIATE_TEST_SUITE_P(EitherSideOfTheServer, RestoreCutTest, ::testing::ValuesIn(kCuts),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace pos
