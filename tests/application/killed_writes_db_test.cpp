#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "application/sale/check_out_service.h"
#include "application/till_db_fixture.h"
#include "domain/core/database_error.h"
#include "domain/core/payment_exceptions.h"
#include "domain/core/write_outcome_unknown_exception.h"
#include "infrastructure/tablequery/postgres_access.h"
#include "platform/write_key.h"
#include "support/log_capture.h"

namespace pos {
namespace {

using Steady = std::chrono::steady_clock;
using Micros = std::chrono::microseconds;

// What the register told the cashier after one press.
struct Answer {
    enum Outcome { stored, notStored, unknown };
    Outcome outcome;
    // The figure announced with "stored"; what failed otherwise.
    std::string said;
};

const char* nameOf(Answer::Outcome outcome) {
    switch (outcome) {
        case Answer::stored:
            return "stored";
        case Answer::notStored:
            return "not stored";
        case Answer::unknown:
            return "unknown";
    }
    return "?";
}

// A press that answered "not stored" without a failure (a sale the service declined).
class ToldNotStored : public std::runtime_error {
public:
    ToldNotStored() : std::runtime_error("told not stored") {}
};

// The answer the register gives for a press: its result, or what it shows
// for the failure. A failure that is not an unknown outcome says nothing
// was stored, and the cashier believes it.
template <typename Press>
Answer answerOf(Press&& press) {
    try {
        return {Answer::stored, press()};
    } catch (const WriteOutcomeUnknownException& e) {
        return {Answer::unknown, "key " + e.key()};
    } catch (const PaymentOutcomeUnknownException& e) {
        return {Answer::unknown, "order " + e.orderCode()};
    } catch (const DatabaseOutcomeUnknownError& e) {
        return {Answer::unknown, std::string("passed on: ") + e.what()};
    } catch (const std::exception& e) {
        return {Answer::notStored, e.what()};
    }
}

// Ends the till's sessions through `connection`, a session of the test's
// own: all of them `at` after it is made, or, watching for it, the one that
// sends a COMMIT; and when `next` is given, the first new one that opens
// after that (the look-up of a lost answer, or the next press's), as soon as
// it is seen. It watches until it is joined, and no longer than `within`.
class Killer {
public:
    enum class When { atTheMoment, atTheCommit };

    Killer(PGconn* connection, When when, Micros at, Micros within, bool next)
        : connection_(connection), thread_([this, when, at, within, next] {
              const auto deadline = Steady::now() + within;
              std::vector<std::string> killed;
              if (when == When::atTheMoment) {
                  std::this_thread::sleep_until(Steady::now() + at);
                  killed = kill("", {});
              } else {
                  killed = killWhenSeen(deadline, " AND query = 'COMMIT'", {});
              }
              ended_.push_back(static_cast<int>(killed.size()));
              if (next) ended_.push_back(static_cast<int>(killWhenSeen(deadline, "", killed).size()));
          }) {}
    Killer(const Killer&) = delete;
    Killer& operator=(const Killer&) = delete;
    ~Killer() {
        if (thread_.joinable()) join();
    }

    // Stops watching; the sessions each kill ended.
    std::vector<int> join() {
        joined_ = true;
        thread_.join();
        return ended_;
    }
    // Why a kill could not be sent; empty when all were.
    const std::string& failure() const { return failure_; }

private:
    // Ends the till's sessions that match `condition` but those of `spared`;
    // their ids. The sessions are chosen first, so that no other is asked to end.
    std::vector<std::string> kill(const std::string& condition, const std::vector<std::string>& spared) {
        std::string text = std::string("SELECT pid FROM (SELECT pid FROM pg_stat_activity") +
                           " WHERE datname = current_database() AND application_name = '" +
                           test::TillDbTest::kTillSessions + "'" + condition;
        for (const auto& pid : spared) text += " AND pid <> " + pid;
        text += " OFFSET 0) AS till WHERE pg_terminate_backend(pid)";
        const test::PgResult result(PQexec(connection_, text.c_str()));
        std::vector<std::string> pids;
        if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) {
            failure_ = PQresultErrorMessage(result.get());
            return pids;
        }
        for (int row = 0; row < PQntuples(result.get()); ++row) pids.emplace_back(PQgetvalue(result.get(), row, 0));
        return pids;
    }
    // Kills as soon as a session matches, looking again and again until joined.
    std::vector<std::string> killWhenSeen(Steady::time_point deadline, const std::string& condition,
                                          const std::vector<std::string>& spared) {
        std::vector<std::string> killed;
        while (killed.empty() && failure_.empty() && !joined_ && Steady::now() < deadline) {
            killed = kill(condition, spared);
        }
        return killed;
    }

    PGconn* connection_;
    std::vector<int> ended_;
    std::string failure_;
    std::atomic<bool> joined_{false};
    std::thread thread_;
};

class KilledWritesTest;

// One intent of the cashier at the till: its presses, and what the database
// holds of it.
class Intent {
public:
    virtual ~Intent() = default;
    // One press: the first, the next after "not stored", or the look-up
    // after an unknown outcome, with the intent's key.
    virtual Answer press() = 0;
    // How often the intent's effect is stored now: 0 or 1 unless doubled.
    virtual int64_t effects() = 0;
    // The stored effect as the register announces it.
    virtual std::string storedFigure() = 0;
    // What a half-done write left of this intent; empty when nothing.
    virtual std::string leftOver() { return {}; }
};

struct Kind {
    const char* name;
    // Prepares what the write needs on an unbroken connection, and the intent.
    std::function<std::unique_ptr<Intent>(KilledWritesTest&, std::mt19937_64&)> intend;
};

void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

int64_t draw(std::mt19937_64& rng, int64_t low, int64_t high) {
    return std::uniform_int_distribution<int64_t>(low, high)(rng);
}

int64_t envNumber(const char* name, int64_t fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    return std::strtoll(text, nullptr, 10);
}

// The till's connection is ended at a random moment of a write of each kind,
// again and again, while the cashier presses as the register lets them.
class KilledWritesTest : public test::TillDbTest, public ::testing::WithParamInterface<Kind> {
protected:
    void SetUp() override {
        TillDbTest::SetUp();
        exec("INSERT INTO stores (id, store_code, name) VALUES (2, 'S002', '支店')");
        // The test server runs without fsync, so a COMMIT takes microseconds
        // and a kill would hardly ever land in one. Work deferred to the
        // COMMIT of each write gives it the few milliseconds a disk's flush
        // takes on a register.
        exec(
            "CREATE FUNCTION slow_commit() RETURNS trigger LANGUAGE plpgsql AS"
            " $$ BEGIN PERFORM pg_sleep(0.002); RETURN NULL; END $$");
        for (const char* table : {"orders", "withdrawal", "reserved", "activity_logs", "activity_log_user_links",
                                  "strategy_products", "pos_peripheral_link", "pos"}) {
            exec(std::string("CREATE CONSTRAINT TRIGGER slow_commit AFTER INSERT OR UPDATE OR DELETE ON ") + table +
                 " DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION slow_commit()");
        }
    }

public:
    using SaleDbTest::cartOf;
    using SaleDbTest::cash;
    using SaleDbTest::cashier;
    using SaleDbTest::coupon;
    using SaleDbTest::couponRow;
    using SaleDbTest::member;
    using SaleDbTest::row;

    // Rows as another register sees them, through one session of the test's own.
    std::vector<Json> seen(const std::string& text, const std::vector<Json>& params = {}) {
        return observer.query(text, {}, params);
    }
    int64_t number(const std::string& text, const std::vector<Json>& params = {}) {
        const auto rows = seen(text, params);
        if (rows.empty() || rows[0].begin()->is_null()) return 0;
        return rows[0].begin()->get<int64_t>();
    }
    std::string texts(const std::string& text, const std::vector<Json>& params = {}) {
        std::string joined;
        for (const auto& row : seen(text, params)) {
            for (const auto& [column, value] : row.items()) {
                joined += (joined.empty() ? "" : " ") + (value.is_string() ? value.get<std::string>() : value.dump());
            }
        }
        return joined;
    }

    // Opens the till's session again if the last try's kill ended it, so
    // each try's write starts on a live one.
    void wakeTill() {
        for (int attempt = 0; attempt < 3; ++attempt) {
            try {
                till->get<PostgresAccess>().query("SELECT 1");
                return;
            } catch (const DatabaseError&) {}
        }
    }

    // What any write left half done: rows whose owner is missing, a sale
    // without its lines or its log, a used coupon without its sale, a closed
    // log with an open working period, points moved other than by the
    // stored sales, a device linked twice.
    std::string partialWrites() {
        const struct {
            const char* what;
            const char* count;
        } checks[] = {
            {"lines without their sale",
             "SELECT count(*) FROM order_product_links l WHERE NOT EXISTS"
             " (SELECT 1 FROM orders o WHERE o.id = l.order_id)"},
            {"sales without lines",
             "SELECT count(*) FROM orders o WHERE NOT EXISTS (SELECT 1 FROM order_product_links l"
             " WHERE l.order_id = o.id)"},
            {"sales not linked to a log once",
             "SELECT count(*) FROM orders o WHERE (SELECT count(*) FROM activity_log_order_links a"
             " WHERE a.order_id = o.id) <> 1"},
            {"log links without their sale",
             "SELECT count(*) FROM activity_log_order_links a WHERE NOT EXISTS"
             " (SELECT 1 FROM orders o WHERE o.id = a.order_id)"},
            {"coupon links without their sale",
             "SELECT count(*) FROM order_coupon_links c WHERE NOT EXISTS"
             " (SELECT 1 FROM orders o WHERE o.id = c.order_id)"},
            {"coupons used without a sale, or linked and free",
             "SELECT count(*) FROM coupons c WHERE (c.status = 2) <> EXISTS"
             " (SELECT 1 FROM order_coupon_links l WHERE l.coupon_code = c.code)"},
            {"held rows without their held cart",
             "SELECT count(*) FROM reserved_product_link l WHERE NOT EXISTS"
             " (SELECT 1 FROM reserved r WHERE r.id = l.reserved_id)"},
            {"held carts without rows",
             "SELECT count(*) FROM reserved r WHERE NOT EXISTS"
             " (SELECT 1 FROM reserved_product_link l WHERE l.reserved_id = r.id)"},
            {"working periods without their log",
             "SELECT count(*) FROM activity_log_user_links u WHERE NOT EXISTS"
             " (SELECT 1 FROM activity_logs a WHERE a.id = u.activity_log_id)"},
            {"closed logs with an open working period",
             "SELECT count(*) FROM activity_log_user_links u JOIN activity_logs a ON a.id = u.activity_log_id"
             " WHERE a.closing_time IS NOT NULL AND u.end_working_time IS NULL"},
            {"more than one open log",
             "SELECT greatest(count(*) - 1, 0) FROM activity_logs WHERE closing_time IS NULL"},
            {"the member's points moved other than by the stored sales",
             "SELECT abs((SELECT point FROM customers WHERE id = 7) - 120 - (SELECT coalesce(sum(return_point -"
             " used_point), 0) FROM orders WHERE customer_code = '20000000000000000001'))"},
            {"devices linked twice",
             "SELECT count(*) - count(DISTINCT (pos_id, coalesce(printer_id, ''), coalesce(product_id, -1),"
             " coalesce(vendor_id, -1))) FROM pos_peripheral_link"},
        };
        // One round trip for all of them.
        std::string text = "SELECT ";
        for (size_t i = 0; i < std::size(checks); ++i) {
            text += (i ? ", (" : "(") + std::string(checks[i].count) + ") AS c" + std::to_string(i);
        }
        const auto counts = seen(text).at(0);
        std::string found;
        for (size_t i = 0; i < std::size(checks); ++i) {
            const auto n = counts["c" + std::to_string(i)].get<int64_t>();
            if (n != 0) {
                found += std::string(found.empty() ? "" : "; ") + checks[i].what + " (" + std::to_string(n) + ")";
            }
        }
        return found;
    }

    PostgresAccess observer{db.connectionString()};
    test::PgConn killerSession = db.connect();
};

// Per kind: what was tried and found.
struct Tally {
    int tries = 0;
    int kills = 0;  // sessions ended
    int presses = 0;
    int stored = 0;
    int notStored = 0;
    int unknown = 0;
    int wrongAnswers = 0;
    int doubles = 0;
    int partial = 0;
    int unsettled = 0;
    int lostCommits = 0;  // answers of a COMMIT lost, each looked up
};

std::string ms(Micros d) {
    std::ostringstream out;
    out.precision(2);
    out << std::fixed << static_cast<double>(d.count()) / 1000.0 << "ms";
    return out.str();
}

TEST_P(KilledWritesTest, AKilledConnectionNeverGivesAWrongAnswerNorStoresTwice) {
    const Kind& kind = GetParam();
    const auto tries = envNumber("POS_KILL_TRIES", 8);
    const auto seed = static_cast<uint64_t>(envNumber("POS_KILL_SEED", static_cast<int64_t>(std::random_device{}())));
    std::cout << "[ killed  ] " << kind.name << ": POS_KILL_SEED=" << seed << " POS_KILL_TRIES=" << tries << "\n";
    const bool showEveryTry = envNumber("POS_KILL_SHOW", 0) != 0;
    constexpr int kCalibration = 3;
    constexpr int kMaxPresses = 6;

    Tally tally;
    std::vector<Micros> quiet;  // first presses without a kill
    Micros span{2000};
    const auto began = Steady::now();
    for (int64_t attempt = 0; attempt < tries + kCalibration; ++attempt) {
        std::mt19937_64 rng(seed + static_cast<uint64_t>(attempt) * 0x9E3779B97F4A7C15ull);
        const bool calibrating = attempt < kCalibration;
        // A second between tries, as between a cashier's actions: a log
        // opened after a closing is then the newer one.
        tillClock->advance(std::chrono::seconds(1));
        wakeTill();
        auto intent = kind.intend(*this, rng);
        wakeTill();

        // Anywhere in the write and a little past it, or, one try in three,
        // as the COMMIT goes out; one try in three the session opened next
        // as well.
        const auto when = draw(rng, 0, 2) == 0 ? Killer::When::atTheCommit : Killer::When::atTheMoment;
        const Micros at{draw(rng, 0, span.count() * 13 / 10)};
        const bool next = draw(rng, 0, 2) == 0;
        test::LogCapture log;
        std::optional<Killer> killer;
        if (!calibrating) killer.emplace(killerSession.get(), when, at, std::chrono::seconds(2), next);

        std::ostringstream sequence;
        sequence << kind.name << " try " << attempt << " (POS_KILL_SEED=" << seed << "): ";
        if (killer) {
            sequence << "kill " << (when == Killer::When::atTheCommit ? "at the COMMIT" : "at " + ms(at));
            if (next) sequence << " and the next session";
        } else {
            sequence << "no kill";
        }
        bool wrong = false, doubled = false, partial = false, settled = false;
        std::string findings;
        for (int press = 1; press <= kMaxPresses && !settled; ++press) {
            const auto pressed = Steady::now();
            const Answer answer = intent->press();
            const auto took = std::chrono::duration_cast<Micros>(Steady::now() - pressed);
            ++tally.presses;
            if (press == 1) {
                if (killer) {
                    sequence << " [ended";
                    for (const int ended : killer->join()) {
                        sequence << " " << ended;
                        tally.kills += ended;
                    }
                    sequence << "]";
                    if (!killer->failure().empty()) findings += " the kill failed: " + killer->failure() + ";";
                } else {
                    quiet.push_back(took);
                }
            }
            sequence << "; press " << press << " (" << ms(took) << "): " << nameOf(answer.outcome) << " "
                     << answer.said;
            if (answer.outcome == Answer::unknown) {
                ++tally.unknown;
                continue;
            }
            const auto effects = intent->effects();
            sequence << " / stored " << effects;
            if (answer.outcome == Answer::stored) {
                ++tally.stored;
                settled = true;
                if (effects == 0) {
                    wrong = true;
                    findings += " told stored, nothing stored;";
                } else if (const auto figure = intent->storedFigure(); figure != answer.said) {
                    wrong = true;
                    findings += " announced '" + answer.said + "', stored '" + figure + "';";
                }
            } else {
                ++tally.notStored;
                if (effects > 0) {
                    wrong = true;
                    findings += " told not stored, stored;";
                }
            }
            if (effects > 1) {
                doubled = true;
                findings += " stored " + std::to_string(effects) + " times;";
            }
            const auto left = intent->leftOver() + partialWrites();
            if (!left.empty()) {
                partial = true;
                findings += " left: " + left + ";";
            }
        }
        if (!settled) {
            ++tally.unsettled;
            findings += " no stored answer in " + std::to_string(kMaxPresses) + " presses;";
        }
        if (const auto effects = intent->effects(); effects > 1 && !doubled) {
            doubled = true;
            findings += " stored " + std::to_string(effects) + " times;";
        }
        // Each answer lost with its COMMIT is logged with the look-up that settles it.
        tally.lostCommits += log.linesWith({"whether it was stored is unknown"});
        ++tally.tries;
        tally.wrongAnswers += wrong;
        tally.doubles += doubled;
        tally.partial += partial;
        if (!findings.empty()) ADD_FAILURE() << sequence.str() << "\n  found:" << findings;
        if (showEveryTry) std::cout << "[ killed  ] " << sequence.str() << "\n";
        if (calibrating && attempt + 1 == kCalibration) {
            std::sort(quiet.begin(), quiet.end());
            span = std::max(quiet[quiet.size() / 2], Micros{200});
        }
    }
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - began);
    std::cout << "[ killed  ] " << kind.name << ": " << tally.tries << " tries, " << tally.kills
              << " sessions ended, write " << ms(span) << ", " << tally.presses << " presses (" << tally.stored
              << " stored, " << tally.notStored << " not stored, " << tally.unknown << " unknown), "
              << tally.lostCommits << " COMMIT answers lost; wrong answers " << tally.wrongAnswers << ", doubles "
              << tally.doubles << ", partial " << tally.partial << ", unsettled " << tally.unsettled << "; "
              << took.count() << " ms\n";
    EXPECT_EQ(tally.wrongAnswers, 0);
    EXPECT_EQ(tally.doubles, 0);
    EXPECT_EQ(tally.partial, 0);
    EXPECT_EQ(tally.unsettled, 0);
}

// ---- The writes, as the register's pages make them.

// "Confirmation" of a withdrawal of a drawn amount.
class Withdrawal : public Intent {
public:
    Withdrawal(KilledWritesTest& t, std::mt19937_64& rng)
        : t_(t), amount_(draw(rng, 1, 90) * 100), before_(t.number("SELECT count(*) FROM withdrawal")) {}
    Answer press() override {
        return answerOf([&] {
            const auto row = t_.withdraw(key_, amount_);
            return std::to_string(row.idRM.value_or(-1)) + " " + std::to_string(row.withdrawMoneyRM.value_or(-1));
        });
    }
    int64_t effects() override { return t_.number("SELECT count(*) FROM withdrawal") - before_; }
    std::string storedFigure() override {
        return t_.texts("SELECT id, withdraw_money FROM withdrawal WHERE request_key = $1", {key_});
    }

private:
    KilledWritesTest& t_;
    const std::string key_ = newWriteKey();
    int64_t amount_;
    int64_t before_;
};

// A cart of a drawn number of teas held for the member.
class Hold : public Intent {
public:
    Hold(KilledWritesTest& t, std::mt19937_64& rng)
        : t_(t),
          teas_(draw(rng, 1, 9)),
          cart_(KilledWritesTest::cartOf({t.row(test::TillDbTest::kTeaCode, teas_)})),
          cashier_(t.cashier()),
          member_(t.member()),
          before_(t.number("SELECT count(*) FROM reserved")) {}
    Answer press() override {
        return answerOf([&] {
            if (!t_.held().saveReservedData(cashier_, member_, cart_, t_.tillPos, key_)) throw ToldNotStored();
            return std::to_string(teas_);
        });
    }
    int64_t effects() override { return t_.number("SELECT count(*) FROM reserved") - before_; }
    std::string storedFigure() override {
        return t_.texts(
            "SELECT l.quantity FROM reserved r JOIN reserved_product_link l ON l.reserved_id = r.id"
            " WHERE r.request_key = $1",
            {key_});
    }

private:
    KilledWritesTest& t_;
    const std::string key_ = newWriteKey();
    int64_t teas_;
    Cart cart_;
    UserDto cashier_;
    CustomerDto member_;
    int64_t before_;
};

// The held cart of a drawn number of teas brought back; a restore of unknown
// outcome is settled by its held cart.
class Restore : public Intent {
public:
    Restore(KilledWritesTest& t, std::mt19937_64& rng) : t_(t), teas_(draw(rng, 1, 9)) {
        if (!t.held().saveReservedData(t.cashier(), t.member(),
                                       KilledWritesTest::cartOf({t.row(test::TillDbTest::kTeaCode, teas_)}), t.tillPos,
                                       newWriteKey())) {
            throw std::logic_error("the cart to restore was not held");
        }
        heldId_ = t.number("SELECT max(id) FROM reserved");
    }
    Answer press() override {
        return answerOf([&]() -> std::string {
            if (pending_) {
                const auto restored = *pending_;
                const bool gone = t_.held().settleRestore(restored.heldId);
                pending_.reset();
                if (!gone) throw ToldNotStored();
                return figureOf(restored);
            }
            try {
                return figureOf(t_.held().getReservedData());
            } catch (const RestoreOutcomeUnknownException& e) {
                pending_ = e.restored();
                throw;
            }
        });
    }
    // Restored once is the held cart gone; a restore never takes another.
    int64_t effects() override {
        return t_.number("SELECT count(*) FROM reserved WHERE id = $1", {heldId_}) == 0 ? 1 : 0;
    }
    std::string storedFigure() override { return std::to_string(heldId_) + " " + std::to_string(teas_); }

private:
    static std::string figureOf(const ReservedData& restored) {
        std::string teas;
        for (const auto& row : restored.rows) teas += (teas.empty() ? "" : "+") + std::to_string(row->quantity());
        return std::to_string(restored.heldId) + " " + teas;
    }

    KilledWritesTest& t_;
    int64_t teas_;
    int64_t heldId_ = -1;
    std::optional<ReservedData> pending_;
};

// The closing with a drawn counted amount; a cashier logs in first, so
// that there is a log to close.
class Closing : public Intent {
public:
    Closing(KilledWritesTest& t, std::mt19937_64& rng) : t_(t), counted_(draw(rng, 1, 500) * 100) {
        t.logIn(newWriteKey());
        closedBefore_ = closed();
    }
    Answer press() override {
        return answerOf([&] {
            t_.close(key_, counted_);
            return std::to_string(counted_);
        });
    }
    int64_t effects() override { return closed() - closedBefore_; }
    std::string storedFigure() override {
        return t_.texts("SELECT ending_cash FROM activity_logs WHERE closing_key = $1", {key_});
    }

private:
    int64_t closed() { return t_.number("SELECT count(*) FROM activity_logs WHERE closing_time IS NOT NULL"); }

    KilledWritesTest& t_;
    const std::string key_ = newWriteKey();
    int64_t counted_;
    int64_t closedBefore_ = 0;
};

// A login on the till; half of them after a closing, so that they open the
// day's log.
class Opening : public Intent {
public:
    Opening(KilledWritesTest& t, std::mt19937_64& rng) : t_(t) {
        if (draw(rng, 0, 1) == 1) t.close(newWriteKey());
        logsBefore_ = logs();
        opensALog_ = t.number("SELECT count(*) FROM activity_logs WHERE closing_time IS NULL") == 0;
    }
    Answer press() override {
        return answerOf([&] {
            t_.logIn(key_);
            return std::string("open");
        });
    }
    // The working period of the key, and any log opened beside the one a
    // login after a closing opens.
    int64_t effects() override {
        const auto periods = t_.number("SELECT count(*) FROM activity_log_user_links WHERE request_key = $1", {key_});
        const auto opened = logs() - logsBefore_;
        if (periods == 0) return opened;
        return periods + std::max<int64_t>(opened - (opensALog_ ? 1 : 0), 0);
    }
    std::string storedFigure() override {
        return t_.texts(
            "SELECT CASE WHEN a.closing_time IS NULL THEN 'open' ELSE 'closed' END FROM activity_log_user_links u"
            " JOIN activity_logs a ON a.id = u.activity_log_id WHERE u.request_key = $1",
            {key_});
    }

private:
    int64_t logs() { return t_.number("SELECT count(*) FROM activity_logs"); }

    KilledWritesTest& t_;
    const std::string key_ = newWriteKey();
    int64_t logsBefore_ = 0;
    bool opensALog_ = false;
};

// "Save" of a member's price for the tea, at a drawn price.
class NegotiatedPrice : public Intent {
public:
    NegotiatedPrice(KilledWritesTest& t, std::mt19937_64& rng)
        : t_(t), price_(draw(rng, 50, 99) * 10), before_(t.number("SELECT count(*) FROM strategy_products")) {}
    Answer press() override {
        return answerOf([&] { return std::to_string(t_.negotiate(key_, price_).newPriceRM); });
    }
    int64_t effects() override { return t_.number("SELECT count(*) FROM strategy_products") - before_; }
    std::string storedFigure() override {
        return t_.texts("SELECT new_price FROM strategy_products WHERE request_key = $1", {key_});
    }

private:
    KilledWritesTest& t_;
    const std::string key_ = newWriteKey();
    int64_t price_;
    int64_t before_;
};

// The devices a save can link: two scanners and two printers.
std::vector<PeripheralDto> drawnDevices(std::mt19937_64& rng) {
    const PeripheralDto all[] = {
        PeripheralDto{.nameRM = "Scanner", .productIdRM = 1, .vendorIdRM = 0x1234},
        PeripheralDto{.nameRM = "Hand scanner", .productIdRM = 2, .vendorIdRM = 0x1234},
        PeripheralDto{.nameRM = "Receipt", .printerIdRM = "Receipt"},
        PeripheralDto{.nameRM = "Label", .printerIdRM = "Label"},
    };
    std::vector<PeripheralDto> drawn;
    const auto mask = draw(rng, 0, 15);
    for (size_t i = 0; i < 4; ++i) {
        if ((mask >> i) & 1) drawn.push_back(all[i]);
    }
    return drawn;
}

std::string deviceText(const std::optional<std::string>& printer, const Json& product, const Json& vendor) {
    if (printer) return "printer " + *printer;
    return "usb " + product.dump() + ":" + vendor.dump();
}

std::string devicesText(const std::vector<PeripheralDto>& devices) {
    std::set<std::string> texts;
    for (const auto& d : devices) {
        texts.insert(deviceText(d.printerIdRM, d.productIdRM.value_or(-1), d.vendorIdRM.value_or(-1)));
    }
    std::string joined;
    for (const auto& text : texts) joined += (joined.empty() ? "" : ", ") + text;
    return joined;
}

// The till's links as a save's content.
std::string linkedText(KilledWritesTest& t) {
    std::multiset<std::string> texts;
    for (const auto& row : t.seen("SELECT printer_id, product_id, vendor_id FROM pos_peripheral_link WHERE pos_id = $1",
                                  {t.tillPos.idRM})) {
        texts.insert(
            deviceText(row["printer_id"].is_null() ? std::nullopt : std::optional(row["printer_id"].get<std::string>()),
                       row["product_id"], row["vendor_id"]));
    }
    std::string joined;
    for (const auto& text : texts) joined += (joined.empty() ? "" : ", ") + text;
    return joined;
}

// A save known by its content: stored is the stored state being the one
// wanted, not stored is it being as before; the wanted state always differs
// from the one before.
class ContentSave : public Intent {
public:
    int64_t effects() override {
        const auto now = state();
        if (now == wanted_) return 1;
        return 0;
    }
    std::string leftOver() override {
        const auto now = state();
        if (now == wanted_ || now == before_) return {};
        return "neither as before (" + before_ + ") nor as saved (" + wanted_ + "): " + now;
    }

protected:
    virtual std::string state() = 0;

    std::string before_;
    std::string wanted_;
};

// "Save" of the peripheral settings with a drawn set of devices.
class DeviceSave : public ContentSave {
public:
    DeviceSave(KilledWritesTest& t, std::mt19937_64& rng) : t_(t) {
        before_ = DeviceSave::state();
        do {
            devices_ = drawnDevices(rng);
            wanted_ = devicesText(devices_);
        } while (wanted_ == before_);
    }
    Answer press() override {
        return answerOf([&] {
            t_.setup().saveDevices(devices_);
            return wanted_;
        });
    }
    std::string storedFigure() override { return state(); }

private:
    std::string state() override { return linkedText(t_); }

    KilledWritesTest& t_;
    std::vector<PeripheralDto> devices_;
};

// "Save" of the register's setup: a drawn store of two and a drawn set of
// devices.
class SetupSave : public ContentSave {
public:
    SetupSave(KilledWritesTest& t, std::mt19937_64& rng) : t_(t) {
        before_ = SetupSave::state();
        do {
            storeId_ = draw(rng, 1, 2);
            devices_ = drawnDevices(rng);
            wanted_ = "store " + std::to_string(storeId_) + " / " + devicesText(devices_);
        } while (wanted_ == before_);
    }
    Answer press() override {
        return answerOf([&] {
            const auto row = t_.setup().saveSetup(storeId_, std::nullopt, devices_);
            named_ = row.nameRM.value_or("");
            return "store " + std::to_string(row.storeIdRM.value_or(-1)) + " " + named_ + " / " + devicesText(devices_);
        });
    }
    std::string storedFigure() override {
        return "store " + t_.texts("SELECT store_id, name FROM pos WHERE id = $1", {t_.tillPos.idRM}) + " / " +
               linkedText(t_);
    }

private:
    std::string state() override {
        return "store " + t_.texts("SELECT store_id FROM pos WHERE id = $1", {t_.tillPos.idRM}) + " / " +
               linkedText(t_);
    }

    KilledWritesTest& t_;
    int64_t storeId_ = 1;
    std::vector<PeripheralDto> devices_;
    std::string named_;
};

// The member pays a drawn number of teas in cash, every other time with a
// 10 % coupon of its own; a payment of unknown outcome is settled by its
// order.
class Sale : public Intent {
public:
    Sale(KilledWritesTest& t, std::mt19937_64& rng)
        : t_(t), cashier_(t.cashier()), member_(t.member()), cash_(t.cash()) {
        const auto teas = draw(rng, 1, 9);
        if (draw(rng, 0, 1) == 1) {
            const auto n = t.number("SELECT count(*) FROM coupons");
            const std::string code = std::to_string(30000000000000000 + n);
            t.coupon(1000 + n, code, CouponType::percentage, 10, {test::TillDbTest::kTeaCode});
            cart_ = KilledWritesTest::cartOf({t.couponRow(code), t.row(test::TillDbTest::kTeaCode, teas)});
        } else {
            cart_ = KilledWritesTest::cartOf({t.row(test::TillDbTest::kTeaCode, teas)});
        }
        before_ = t.number("SELECT count(*) FROM orders");
    }
    Answer press() override {
        return answerOf([&] {
            auto& checkOut = t_.till->get<CheckOutService>();
            std::optional<OrderDto> order;
            try {
                if (pending_) {
                    const auto unsettled = *pending_;
                    pending_.reset();
                    order = checkOut.settlePayment(unsettled, cart_);
                } else {
                    order = checkOut.processPayment(cashier_, member_, cart_, cash_, 20000, 1);
                }
            } catch (const PaymentOutcomeUnknownException& e) {
                pending_ = e.order;
                throw;
            }
            if (!order) throw ToldNotStored();
            return figureOf(order->codeRM.value_or(""), order->uuidRM.value_or(""), order->currentPointRM.value_or(-1));
        });
    }
    int64_t effects() override { return t_.number("SELECT count(*) FROM orders") - before_; }
    std::string storedFigure() override {
        const auto rows = t_.seen("SELECT code, id, current_point FROM orders ORDER BY code DESC LIMIT 1");
        if (rows.empty()) return {};
        return figureOf(rows[0]["code"].get<std::string>(), rows[0]["id"].get<std::string>(),
                        rows[0]["current_point"].get<int64_t>());
    }

private:
    static std::string figureOf(const std::string& code, const std::string& id, int64_t points) {
        return code + " " + id + " " + std::to_string(points) + " points";
    }

    KilledWritesTest& t_;
    UserDto cashier_;
    CustomerDto member_;
    PaymentMethodDto cash_;
    Cart cart_;
    int64_t before_ = 0;
    std::optional<OrderDto> pending_;
};

template <typename Write>
std::function<std::unique_ptr<Intent>(KilledWritesTest&, std::mt19937_64&)> intentOf() {
    return [](KilledWritesTest& t, std::mt19937_64& rng) -> std::unique_ptr<Intent> {
        return std::make_unique<Write>(t, rng);
    };
}

INSTANTIATE_TEST_SUITE_P(EveryWrite, KilledWritesTest,
                         ::testing::Values(Kind{"sale", intentOf<Sale>()}, Kind{"withdrawal", intentOf<Withdrawal>()},
                                           Kind{"hold", intentOf<Hold>()}, Kind{"restore", intentOf<Restore>()},
                                           Kind{"closing", intentOf<Closing>()}, Kind{"opening", intentOf<Opening>()},
                                           Kind{"negotiated_price", intentOf<NegotiatedPrice>()},
                                           Kind{"device_save", intentOf<DeviceSave>()},
                                           Kind{"setup_save", intentOf<SetupSave>()}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace pos
