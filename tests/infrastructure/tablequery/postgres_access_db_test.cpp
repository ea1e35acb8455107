/*
 * Runs PostgresAccess against a real PostgreSQL server and checks what its callers rely on: how
 * values are converted, what errors say, when statements are prepared, and how units of work end.
 * Each test has a database of its own; the fixtures for broken connections put a proxy or relay
 * between the tested connection and the server and keep a second, direct connection to see what
 * was really stored. The server's address and login come from environment variables. Where a
 * session is ended or cut, the tests arm the fault first, then run the statement, and then compare
 * the reported outcome with the stored rows.
 */
#include "infrastructure/tablequery/postgres_access.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "domain/core/failure_kind.h"
#include "support/commit_cutting_relay.h"
#include "support/decimal_comma_locale.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"
#include "support/stalling_proxy.h"
#include "support/temp_folder.h"
#include "support/test_database.h"
#include "support/test_pki.h"

namespace pos {
namespace {

using test::TestDatabase;

// The database is declared before the connection because members are built in this order and
// destroyed in reverse: the connection closes before its database object goes.
class PostgresAccessTest : public ::testing::Test {
protected:
    TestDatabase db;
    PostgresAccess access{db.connectionString()};

    // The table name is pasted into the text, since a name cannot be a bound value. Pass literals
    // from the tests here and nothing else.
    int64_t count(const std::string& table) {
        return access.query("SELECT count(*) AS n FROM " + table).at(0)["n"].get<int64_t>();
    }
};

// An SQL expression and the JSON value its single cell must become.
struct CellCase {
    const char* expression;
    Json expected;
};

TEST_F(PostgresAccessTest, RowValuesConvertedByColumnType) {
    // The values sit at the edges of the conversions. 9007199254740993 is 2^53 + 1, which a double
    // cannot hold, so an int8 has to stay an integer; a numeric stays text and keeps its "-12.50".
    // Fractions of a second have three digits, or six when needed: .12 becomes .120. A timestamptz
    // is given in UTC, so 08:00 at +09 falls on the evening before, 29 February in a leap year.
    const std::vector<CellCase> cases = {
        {"true", true},
        {"42::int2", 42},
        {"'-2147483648'::int4", -2147483648LL},
        {"9007199254740993::int8", 9007199254740993LL},
        {"1.5::float8", 1.5},
        {"'-12.50'::numeric", "-12.50"},
        {"'7f1c2f64-3b0e-4a53-9bd4-0d2d2b9e5c11'::uuid", "7f1c2f64-3b0e-4a53-9bd4-0d2d2b9e5c11"},
        {"'2024-03-01'::date", "2024-03-01 00:00:00.000"},
        {"'2024-03-01 12:34:56'::timestamp", "2024-03-01 12:34:56.000"},
        {"'2024-03-01 12:34:56.12'::timestamp", "2024-03-01 12:34:56.120"},
        {"'2024-03-01 12:34:56.123456'::timestamp", "2024-03-01 12:34:56.123456"},
        {"'2024-03-01 08:00:00+09'::timestamptz", "2024-02-29 23:00:00.000Z"},
        {"'\\x00ff10'::bytea", Json::array({0, 255, 16})},
        {"'[\"4901234567894\", \"49123456\"]'::jsonb", Json::array({"4901234567894", "49123456"})},
        {"'日本語　全角'::varchar", "日本語　全角"},
        {"NULL::int", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        const auto rows = access.query(std::string("SELECT ") + c.expression + " AS v");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]["v"], c.expected);
    }
}

TEST_F(PostgresAccessTest, NumbersReadTheSameUnderADecimalCommaLocale) {
    test::DecimalCommaLocale locale;
    if (!locale.active()) GTEST_SKIP() << locale.reason();
    // Reading stops at the point and gives 1 only if the comma locale is really in force. Without
    // this check the test could pass under an ordinary locale and show nothing.
    ASSERT_EQ(std::strtod("1.5", nullptr), 1.0) << "the locale reads a point as the end of the number";

    // The fractions must survive although the C library would now cut them at the point. Infinity
    // and NaN are expected as text, since JSON has no numbers for them.
    const std::vector<CellCase> cases = {
        {"1.5::float8", 1.5},
        {"'-0.125'::float4", -0.125},
        {"'1e-7'::float8", 1e-7},
        {"'12345.678'::float8", 12345.678},
        {"'-9007199254740993'::int8", -9007199254740993LL},
        {"'-12.50'::numeric", "-12.50"},
        {"'Infinity'::float8", "Infinity"},
        {"'NaN'::float4", "NaN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(access.query(std::string("SELECT ") + c.expression + " AS v").at(0)["v"], c.expected);
    }
    // A real sent as a parameter is read back unchanged too.
    EXPECT_EQ(access.query("SELECT $1::float8 AS v", {}, {2.75}).at(0)["v"], 2.75);
}

TEST_F(PostgresAccessTest, RepeatedColumnNameKeepsItsPlaceAndTheLaterValue) {
    // The dumped text is compared because it also shows the order of the keys: "a" stays in first
    // place and takes the third column's value, 3.
    const auto rows = access.query("SELECT 1 AS a, 2 AS b, 3 AS a");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].dump(), R"({"a":3,"b":2})");
}

TEST_F(PostgresAccessTest, BoundValuesAreStoredExactlyAndNeverLogged) {
    access.query("CREATE TABLE notes (id serial PRIMARY KEY, body text, at timestamp)");
    // Each value would come out changed, or do harm, if it were pasted into the statement or
    // treated as a pattern. The empty text is included because it must be stored as text and not
    // turned into NULL.
    const std::vector<std::string> values = {
        "O'Brien", "50% off", "a_b", "日本語　全角テキスト", "x'); DROP TABLE notes; --", "back\\slash", "",
    };
    test::LogCapture log;
    for (const auto& value : values) {
        // The list after the statement names the columns to return. It is added as a RETURNING
        // clause, which is how the stored body can be compared at once.
        const auto stored = access.query("INSERT INTO notes (body, at) VALUES ($1, $2)", {"id", "body"},
                                         {value, "2024-05-06T07:08:09"});
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0]["body"], value);
    }
    // Finding each value by equality gives exactly one row, so "50% off" and "a_b" match
    // themselves and nothing else.
    for (const auto& value : values) {
        SCOPED_TRACE(value);
        const auto rows = access.query("SELECT body FROM notes WHERE body = $1", {}, {value});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]["body"], value);
    }
    EXPECT_EQ(count("notes"), static_cast<int64_t>(values.size()));

    const auto text = log.text();
    // The log has the statement with its placeholders and the added RETURNING clause. The capture
    // was open during all the inserts and reads, so a value written by any of them would be found
    // here.
    EXPECT_NE(text.find("query: INSERT INTO notes (body, at) VALUES ($1, $2) RETURNING id, body"), std::string::npos);
    EXPECT_EQ(text.find("O'Brien"), std::string::npos);
    EXPECT_EQ(text.find("日本語"), std::string::npos);
}

TEST_F(PostgresAccessTest, UntypedParametersMeetTheColumnType) {
    access.query("CREATE TABLE typed (n int8, f bool, ts timestamp, u uuid)");
    // No cast stands in the statement, so the server takes each type from the column. 5000000000
    // is beyond 32 bits and must not be cut on the way.
    access.query("INSERT INTO typed VALUES ($1, $2, $3, $4)", {}, {5000000000LL, true, "2024-01-02 03:04:05", nullptr});
    const auto rows = access.query("SELECT n, f, ts, u FROM typed");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["n"], 5000000000LL);
    EXPECT_EQ(rows[0]["f"], true);
    EXPECT_EQ(rows[0]["ts"], "2024-01-02 03:04:05.000");
    EXPECT_TRUE(rows[0]["u"].is_null());
    // An absent uuid is NULL; the empty text is no uuid at all.
    EXPECT_THROW(access.query("INSERT INTO typed (u) VALUES ($1)", {}, {""}), DatabaseError);
}

TEST_F(PostgresAccessTest, RefusedStatementNamesTheServersCode) {
    access.query("CREATE TABLE keyed (id int PRIMARY KEY)");
    access.query("INSERT INTO keyed VALUES ($1)", {}, {1});
    try {
        access.query("INSERT INTO keyed VALUES ($1)", {}, {1});
        FAIL() << "a duplicate key was accepted";
    } catch (const DatabaseConnectionLostError&) {
        // A lost connection has a handler of its own ahead of the general one, so it cannot pass
        // for the refusal this test is about.
        FAIL() << "a refused statement is not a lost connection";
    } catch (const DatabaseError& e) {
        // 23505 is PostgreSQL's code for a unique violation.
        EXPECT_EQ(e.sqlState(), "23505");
    }
    // The server's detail lines quote the values; the error callers log must not.
    access.query("CREATE TABLE staff (code varchar UNIQUE, n int)");
    access.query("INSERT INTO staff VALUES ($1, 1)", {}, {"100000000000042"});
    // Three ways to be refused: a duplicate code, a number too large for an int column and a text
    // that is no number. All three values begin with 1000000000000, so one search below covers
    // them.
    for (const auto& values : {std::vector<Json>{"100000000000042", 1}, std::vector<Json>{"x", "100000000000077"},
                               std::vector<Json>{"y", "1000000000000ab"}}) {
        try {
            access.query("INSERT INTO staff VALUES ($1, $2)", {}, values);
            FAIL() << "refused values were stored";
        } catch (const DatabaseError& e) {
            const std::string message = e.what();
            // The statement's text has to be in the message, with placeholders where the values
            // go, so that a log entry can still be traced to its statement.
            EXPECT_NE(message.find("INSERT INTO staff VALUES ($1, $2)"), std::string::npos) << message;
            EXPECT_EQ(message.find("1000000000000"), std::string::npos) << message;
        }
    }
    // The connection stays usable.
    EXPECT_EQ(count("keyed"), 1);
}

TEST(PostgresAccessConnect, UnreachableServerIsAConnectError) {
    // The constructor itself connects, so an unreachable server is reported there and no object
    // comes into being.
    EXPECT_THROW(PostgresAccess("host=127.0.0.1 port=1 connect_timeout=2"), DatabaseConnectError);
}

TEST(PostgresAccessConnect, SettingsTravelAsSeparateValues) {
    TestDatabase db;
    const char* socket = std::getenv("POS_PG_SOCKET");
    const char* port = std::getenv("PGPORT");
    ASSERT_TRUE(socket && port) << "run with the test server's settings";
    // A password that would end a connection string early and add settings of its own.
    const std::string password = "p' w dbname=postgres sslmode=disable \\'";
    // Roles belong to the whole server and not to one database. The database's name keeps this one
    // apart from the roles of other runs, and it has to be dropped by hand at the end.
    const std::string role = "r_" + db.name();
    {
        PostgresAccess adminAccess(std::string("host=") + socket + " user=postgres dbname=postgres");
        adminAccess.execute("CREATE ROLE " + role + " LOGIN");
        // The password is set through a bound value and a server-side format().
        adminAccess.query("SELECT set_config('pos.pw', $1, false)", {}, {password});
        // A DO block takes no parameters, so the password waits in a session setting, and %L
        // quotes it when the ALTER ROLE text is put together.
        adminAccess.execute("DO $$ BEGIN EXECUTE format('ALTER ROLE " + role +
                            " PASSWORD %L', current_setting('pos.pw')); END $$");
    }
    PostgresSettings settings{"127.0.0.1", port, db.name(), role, password, false, {}, {}};
    {
        PostgresAccess access(settings);
        const auto rows = access.query("SELECT current_database() AS db, current_user AS who");
        // Had the password been read as part of a connection string, its "dbname=postgres" could
        // have led to another database. The names of the database and the role show that neither
        // setting was disturbed.
        EXPECT_EQ(rows.at(0)["db"], db.name());
        EXPECT_EQ(rows.at(0)["who"], role);
    }
    settings.password = "wrong";
    try {
        PostgresAccess refused(settings);
        FAIL() << "a wrong password was accepted";
    } catch (const DatabaseConnectError& e) {
        EXPECT_EQ(std::string(e.what()).find(password), std::string::npos);
    }
    // Dropping the test's database would leave the role behind, so it is removed here over the
    // administrator's connection.
    PostgresAccess(std::string("host=") + socket + " user=postgres dbname=postgres").execute("DROP ROLE " + role);
}

// With TLS required the server is checked: its certificate must come from the
// authority given (else from one the system trusts) and name the host asked
// for. The test server's certificate names 127.0.0.1 and no host name, under
// an authority of its own (POS_PG_CA_FILE). Without TLS the connection is in
// the clear.
TEST(PostgresAccessConnect, WithTlsRequiredTheServerIsVerified) {
    TestDatabase db;
    const char* port = std::getenv("PGPORT");
    const char* user = std::getenv("PGUSER");
    const char* password = std::getenv("PGPASSWORD");
    const char* serverCa = std::getenv("POS_PG_CA_FILE");
    ASSERT_TRUE(port && user && password && serverCa) << "run with the test server's settings";
    test::TempFolder folder;
    // A second authority that had no part in the server's certificate: a file that is valid in
    // itself but must not be enough to connect.
    const std::string otherCa = test::TestPki::make(folder.path()).caFile;

    struct Case {
        const char* name;
        const char* host;
        bool requireTls;
        std::string caFile;
        bool connects;
    };
    // The cases change one thing at a time: the authority, then the host name, then whether TLS is
    // asked for. The first and the last must connect, the three between them must fail.
    const Case cases[] = {
        {"the server's authority and its address", "127.0.0.1", true, serverCa, true},
        {"a certificate from another authority", "127.0.0.1", true, otherCa, false},
        {"the system's authorities, which do not know the server's", "127.0.0.1", true, "", false},
        {"a host name the certificate does not name", "localhost", true, serverCa, false},
        {"no TLS asked for", "127.0.0.1", false, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PostgresSettings settings{c.host, port, db.name(), user, password, c.requireTls, c.caFile, {}};
        settings.limits.connectTimeout = std::chrono::seconds(5);
        if (!c.connects) {
            // The braces matter. With parentheses the statement would declare a variable called
            // `settings` instead of building a connection from the settings.
            EXPECT_THROW(PostgresAccess{settings}, DatabaseConnectError);
            continue;
        }
        PostgresAccess access(settings);
        // The server's own view of this session tells whether it is encrypted, so the case without
        // TLS is checked as well as the one with it.
        const auto rows = access.query("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()");
        EXPECT_EQ(rows.at(0)["ssl"], c.requireTls);
    }
}

// The process id of the server's side of the session. Two equal answers mean the same session, a
// different one means that the connection was opened anew.
int64_t backendOf(PostgresAccess& access) { return access.query("SELECT pg_backend_pid() AS pid").at(0)["pid"]; }

// Ends the session as a restart of the server does, and waits until it has ended.
void terminate(int64_t backend) {
    const char* socket = std::getenv("POS_PG_SOCKET");
    // A failed assertion leaves this function only; the calling test goes on with the failure
    // recorded.
    ASSERT_NE(socket, nullptr) << "run with the test server's settings";
    // A connection outside PostgresAccess is used, so that ending the session does not go through
    // the code under test.
    auto admin = test::connectOrThrow(std::string("host=") + socket + " user=postgres dbname=postgres");
    // The second argument lets the server wait up to 5000 ms for the session to end, and it
    // answers "t" once it has. Without the wait the next statement might still meet a live
    // session.
    test::PgResult killed(
        PQexec(admin.get(), ("SELECT pg_terminate_backend(" + std::to_string(backend) + ", 5000)").c_str()));
    ASSERT_EQ(PQresultStatus(killed.get()), PGRES_TUPLES_OK) << PQerrorMessage(admin.get());
    ASSERT_STREQ(PQgetvalue(killed.get(), 0, 0), "t") << "the session did not end";
}

// The server ended the idle session (a restart, a fail-over, an idle
// time-out) and said so: whatever comes next goes out on a new session, as if
// nothing had happened, and is stored once.
TEST_F(PostgresAccessTest, ASessionTheServerEndedWhileIdleIsReplacedBeforeTheNextStatement) {
    // The primary key turns a line sent twice into an error, so a repeated write cannot go
    // unnoticed.
    access.execute("CREATE TABLE sale_lines (id int PRIMARY KEY)");
    const std::string insert = "INSERT INTO sale_lines VALUES ($1)";
    const std::string read = "SELECT count(*) AS n FROM sale_lines WHERE id = $1";
    struct Case {
        const char* what;
        // Stores the line `id` and answers how many lines of it it read.
        std::function<int64_t(int id)> press;
    };
    const auto lines = [&](int id) { return access.query(read, {}, {id}).at(0)["n"].get<int64_t>(); };
    const std::vector<Case> cases = {
        {"a read",
         [&](int id) {
             // The line is stored over another connection, so that the read is the first thing the
             // tested one sends after its session has ended.
             PostgresAccess(db.connectionString()).query(insert, {}, {id});
             return lines(id);
         }},
        {"a write on its own",
         [&](int id) {
             // A failure shows as an exception here, so the answer is simply 1; whether the line
             // was stored is checked by the count in the loop.
             access.query(insert, {}, {id});
             return int64_t{1};
         }},
        {"a unit",
         [&](int id) {
             return access.transaction([&] {
                 access.query(insert, {}, {id});
                 return lines(id);
             });
         }},
        {"a unit whose first statement waits for the next",
         [&](int id) {
             return access.transaction([&] {
                 // sendLater holds the insert back until the next statement, so the read is what
                 // brings the unit to the server and must still see the line.
                 access.sendLater(insert, {std::to_string(id)}, nullptr);
                 return lines(id);
             });
         }},
        {"a unit of statements that wait for its end",
         [&](int id) {
             // With no other statement in the unit, the insert goes out at the end, together with
             // the unit's own completion.
             access.transaction([&] { access.sendLater(insert, {std::to_string(id)}, nullptr); });
             return int64_t{1};
         }},
    };
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Once on the live session, so that its statements are prepared there.
        ASSERT_EQ(c.press(++id), 1);
        // The process id is kept so that the check after the press can show that a different
        // session answered.
        const auto ended = backendOf(access);
        terminate(ended);
        int64_t answered = 0;
        ASSERT_NO_THROW(answered = c.press(++id));
        EXPECT_EQ(answered, 1);
        // Ids are handed out one by one and every press stores one line, so the count must equal
        // the last id: 2 after the first case, 4 after the second.
        EXPECT_EQ(count("sale_lines"), id) << "each line stored once";
        EXPECT_NE(backendOf(access), ended);
    }
    // The new session has the settings the conversions rely on.
    EXPECT_EQ(access.query("SELECT '2024-03-01 12:34:56'::timestamp AS v").at(0)["v"], "2024-03-01 12:34:56.000");
    // On a live session the look costs a statement no round trip of its own.
    EXPECT_EQ(lines(1), 1);
    // The read just before has prepared the statement on this session, so the counted one needs a
    // single trip. A second trip would mean that looking whether the session is alive asks the
    // server.
    const auto trips = access.roundTrips();
    EXPECT_EQ(lines(1), 1);
    EXPECT_EQ(access.roundTrips() - trips, 1u);
}

TEST(PostgresAccessLimits, ASilentServerEndsTheConnectionAttempt) {
    test::SilentPort silent;
    PostgresLimits limits;
    limits.connectTimeout = std::chrono::seconds(2);  // the client's smallest
    const auto started = std::chrono::steady_clock::now();
    // The port gives no answer to the client's greeting, so the attempt can end through the time
    // limit alone.
    EXPECT_THROW(PostgresAccess("host=127.0.0.1 port=" + std::to_string(silent.port()) + " dbname=x", limits),
                 DatabaseConnectError);
    // Twenty seconds is far above the two of the limit, which leaves room for a slow machine and
    // still catches a wait without end.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20)) << "no hang";
}

// `access` goes through a proxy that can stop passing data on, while `direct` reaches the server
// past it and can look at the database during and after a stall.
class SilentServerTest : public ::testing::Test {
protected:
    // Seconds for the statements that must be answered; the stalled ones wait
    // them out, as nothing else ends a wait on a silent server.
    static PostgresLimits shortLimits() {
        // A statement may take two seconds, and one more is allowed for the answer, so a stalled
        // statement costs a test about three seconds.
        PostgresLimits limits;
        limits.statementTimeout = std::chrono::seconds(2);
        limits.answerGrace = std::chrono::seconds(1);
        return limits;
    }

    TestDatabase db;
    // Declared before `access`, which needs its port. PGPORT has to be set in the environment.
    test::StallingProxy proxy{std::atoi(std::getenv("PGPORT"))};
    PostgresAccess access{"host=127.0.0.1 port=" + std::to_string(proxy.port()) + " dbname=" + db.name(),
                          shortLimits()};
    PostgresAccess direct{db.connectionString()};
};

TEST_F(SilentServerTest, AStatementToAServerThatStopsAnsweringFailsAndTheNextOneReopens) {
    // Done before the stall, so the session is open and working when the server falls silent.
    access.query("CREATE TABLE sale_lines (id int PRIMARY KEY)");
    proxy.stall();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(access.query("SELECT count(*) FROM sale_lines"), DatabaseTimeoutError);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20)) << "no hang";

    proxy.resume();
    // The same object is used after the time-out. It has to open a new session by itself; the
    // count is 0 because nothing was ever inserted.
    EXPECT_EQ(access.query("SELECT count(*) AS n FROM sale_lines").at(0)["n"], 0);
}

TEST_F(SilentServerTest, AUnitWhoseServerStopsAnsweringFailsWhole) {
    access.query("CREATE TABLE sale_lines (id int PRIMARY KEY)");
    const auto insert = [&](int id) { access.query("INSERT INTO sale_lines VALUES ($1)", {}, {id}); };
    // The work swallows the time-out and returns normally, yet the unit must throw, since its
    // first line is lost with the session.
    EXPECT_THROW(access.transaction([&] {
        insert(1);
        proxy.stall();
        try {
            insert(2);
        } catch (const DatabaseTimeoutError&) {
            // Work that goes on regardless must not reach the database on a new connection.
        }
        // From here a new connection would work again. If the third insert opened one, it would be
        // stored outside the unit and the counts below would not be 0.
        proxy.resume();
        insert(3);
    }),
                 DatabaseError);
    EXPECT_FALSE(access.inTransaction());
    // The server ends the abandoned session and its transaction with it.
    for (int i = 0; i < 500 && !direct
                                    .query("SELECT 1 FROM pg_locks WHERE locktype = 'transactionid' AND pid <> "
                                           "pg_backend_pid()")
                                    .empty();
         ++i) {
        // A transaction that has written holds a lock on its own id until it ends, so the loop
        // waits up to 500 times 10 ms for such locks to go. While the old transaction is open its
        // lines are invisible to others, and a count of 0 would prove nothing yet.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(direct.query("SELECT count(*) AS n FROM sale_lines").at(0)["n"], 0);
    EXPECT_EQ(access.query("SELECT count(*) AS n FROM sale_lines").at(0)["n"], 0);
}

// A unit on a connection through a relay that can cut its COMMIT; a deferred
// check makes the server itself refuse a COMMIT.
class CutCommitTest : public ::testing::Test {
protected:
    // The reference from a line to its head is checked at COMMIT and not at the insert. A line
    // with head 99 is therefore accepted at first and makes the COMMIT itself fail.
    void SetUp() override {
        direct.execute("CREATE TABLE heads (id int PRIMARY KEY)");
        direct.execute(
            "CREATE TABLE sale_lines (id int PRIMARY KEY, head int REFERENCES heads DEFERRABLE INITIALLY DEFERRED)");
        direct.execute("INSERT INTO heads VALUES (1)");
    }
    void insert(int id, int head = 1) { access.query("INSERT INTO sale_lines VALUES ($1, $2)", {}, {id, head}); }
    // Counted over the direct connection, which sees a line only after its transaction was really
    // committed.
    int64_t stored() { return direct.query("SELECT count(*) AS n FROM sale_lines").at(0)["n"].get<int64_t>(); }

    // The order is needed: the relay takes its connection settings from the database's name, and
    // `access` takes them from the relay.
    TestDatabase db;
    test::CommitCuttingRelay relay{std::atoi(std::getenv("PGPORT"))};
    PostgresAccess access{relay.conninfo(db.name())};
    PostgresAccess direct{db.connectionString()};
};

TEST_F(CutCommitTest, OnlyACommitLeftUnansweredHasAnUnknownOutcome) {
    using Cut = test::CommitCuttingRelay::Cut;
    struct Case {
        const char* what;
        std::function<void()> work;
        // True where the unit must end with DatabaseOutcomeUnknownError, false where the failure
        // must be an ordinary DatabaseError.
        bool unknown;
        int64_t stored;
    };
    // From the register's side the first two cases look the same, a COMMIT without an answer, yet
    // one line is stored in the first and none in the second. That is why both must be reported as
    // unknown. In the other two no COMMIT can have succeeded, so the failure is certain.
    const std::vector<Case> cases = {
        {"the COMMIT's answer is lost",
         [&] {
             insert(1);
             // Armed after the insert, inside the unit, so that the next COMMIT to pass the relay
             // is this unit's own.
             relay.cutNextCommit(Cut::answerLost);
         },
         true, 1},
        {"the COMMIT is lost on its way",
         [&] {
             insert(1);
             relay.cutNextCommit(Cut::commitLost);
         },
         true, 0},
        {"the connection ends before the COMMIT",
         [&] {
             insert(1);
             // The session ends with the first insert uncommitted. The second insert meets the
             // dead session, and nothing may be repeated on a new one, as the first line would be
             // missing.
             terminate(backendOf(access));
             insert(2);
         },
         false, 0},
        {"the server refuses the COMMIT", [&] { insert(1, 99); }, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the line of the case before over the direct connection, so that each count starts
        // from 0.
        direct.execute("DELETE FROM sale_lines");
        try {
            access.transaction(c.work);
            ADD_FAILURE() << "the unit was reported stored";
        } catch (const DatabaseOutcomeUnknownError&) {
            // The unknown outcome is caught first, so that the general handler below receives the
            // certain failures.
            EXPECT_TRUE(c.unknown);
        } catch (const DatabaseError& e) {
            EXPECT_FALSE(c.unknown) << e.what();
        }
        EXPECT_FALSE(access.inTransaction());
        EXPECT_EQ(stored(), c.stored);
        // Neither a cut nor a refused COMMIT may leave the object unusable: the next statement
        // outside a unit must be answered.
        EXPECT_EQ(access.query("SELECT 1 AS one").at(0)["one"], 1) << "the next statement opens a connection";
    }
}

// The session ends just as the register sends to it (the relay takes the
// request and closes): nothing of its end waited in the socket when the
// register looked. A read goes again on a new session; anything else goes
// again only where nothing of it had gone out (the request was its
// preparation), else its failure stands, since it may have been stored.
class GoneAtTheSendTest : public ::testing::Test {
protected:
    void SetUp() override {
        direct.execute("CREATE TABLE sale_lines (id int PRIMARY KEY)");
        // Reading a sequence's next value is a SELECT that changes the database, so it must not be
        // treated as a read that can be repeated.
        direct.execute("CREATE SEQUENCE tickets");
    }
    // Looks at the table over the direct connection, so the check neither passes the relay nor
    // uses the session under test.
    int64_t lines(int id) {
        return direct.query("SELECT count(*) AS n FROM sale_lines WHERE id = $1", {}, {id}).at(0)["n"].get<int64_t>();
    }

    TestDatabase db;
    test::CommitCuttingRelay relay{std::atoi(std::getenv("PGPORT"))};
    PostgresAccess access{relay.conninfo(db.name())};
    PostgresAccess direct{db.connectionString()};
};

TEST_F(GoneAtTheSendTest, AReadGoesAgainAndAnythingElseOnlyWhereNothingOfItWentOut) {
    // Statements are prepared by their text. Cases that need an unprepared statement therefore
    // spell it differently, such as "INSERT INTO sale_lines (id) VALUES ($1)" beside the text in
    // `insert`.
    const std::string read = "SELECT count(*) AS n FROM sale_lines WHERE id = $1";
    const std::string insert = "INSERT INTO sale_lines VALUES ($1)";
    const std::string later = "INSERT INTO sale_lines (id) SELECT $1::int";
    const auto run = [&](const std::string& text, int id) { access.query(text, {}, {id}); };
    struct Case {
        const char* what;
        // On the live session before the request that is taken.
        std::function<void()> before;
        std::function<void(int id)> press;
        // Whether the press must return normally. If false, it must end with
        // DatabaseConnectionLostError.
        bool answered;
        int64_t stored;
    };
    const auto nothing = [] {};
    // Two cases show the rule. When `insert` is already prepared, the request taken is the write
    // itself; the register cannot know its fate, so the error stands and 0 lines are stored. When
    // the request was the preparation, no write had been sent, so it goes again and 1 line is
    // stored.
    const std::vector<Case> cases = {
        {"a read prepared on the session", [&] { run(read, 0); }, [&](int id) { run(read, id); }, true, 0},
        {"a read whose preparation was the request", nothing,
         [&](int id) { run("SELECT count(*) AS n FROM sale_lines WHERE id >= $1", id); }, true, 0},
        {"a read planned with its values", nothing,
         [&](int id) {
             run(std::string(PostgresAccess::kPlannedWithItsValues) + "SELECT id FROM sale_lines WHERE id = $1", id);
         },
         true, 0},
        {"a read that takes a sequence's next value", [&] { access.query("SELECT nextval('tickets') AS n"); },
         [&](int) { access.query("SELECT nextval('tickets') AS n"); }, false, 0},
        {"a write prepared on the session", [&] { run(insert, 0); }, [&](int id) { run(insert, id); }, false, 0},
        {"a write whose preparation was the request", nothing,
         [&](int id) { run("INSERT INTO sale_lines (id) VALUES ($1)", id); }, true, 1},
        {"a unit whose BEGIN went out with its first statement", [&] { run(insert, -1); },
         [&](int id) { access.transaction([&] { run(insert, id); }); }, false, 0},
        {"a unit whose first request was a preparation", nothing,
         [&](int id) { access.transaction([&] { run("INSERT INTO sale_lines SELECT $1::int", id); }); }, true, 1},
        {"a unit whose statement sent later was prepared first", nothing,
         [&](int id) {
             // The held-back statement has not been prepared on this session, so its preparation
             // is the first request of the unit. The unit can then start again on a new session
             // and store its line.
             access.transaction([&] {
                 access.sendLater(later, {std::to_string(id)}, nullptr);
                 run("SELECT count(*) AS n FROM sale_lines WHERE id <= $1", id);
             });
         },
         true, 1},
        {"a unit that sends at its end what was prepared on the session",
         [&] { access.transaction([&] { access.sendLater(later, {"-2"}, nullptr); }); },
         [&](int id) { access.transaction([&] { access.sendLater(later, {std::to_string(id)}, nullptr); }); }, false,
         0},
        {"a unit that prepares at its end what it sends", nothing,
         [&](int id) {
             access.transaction([&] {
                 access.sendLater("INSERT INTO sale_lines (id) VALUES ($1::int)", {std::to_string(id)}, nullptr);
             });
         },
         true, 1},
    };
    // The presses use ids from 1 upwards. The preparing steps use 0, -1 and -2, so their lines are
    // not counted in a case's result.
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++id;
        // Opens a session again if the case before left none. The armed relay would otherwise meet
        // the opening of a connection and not the request the case is about.
        access.query("SELECT 1 AS awake");
        c.before();
        const auto cuts = relay.cuts();
        // Armed after `before`, so that the preparing statements pass and the first request of the
        // press is the one taken.
        relay.dropAtNextRequest();
        bool answered = true;
        try {
            c.press(id);
        } catch (const DatabaseConnectionLostError&) {
            answered = false;
        }
        // Exactly one cut: the request was taken, and whatever was sent again afterwards went
        // through.
        EXPECT_EQ(relay.cuts(), cuts + 1) << "the request was taken";
        EXPECT_EQ(answered, c.answered);
        EXPECT_FALSE(access.inTransaction());
        EXPECT_EQ(lines(id), c.stored);
    }
}

// The largest keepalives the start-up takes (the kernel's limits) open a TCP
// connection: the time they add up to is more milliseconds than the client's int.
TEST_F(PostgresAccessTest, TheLargestKeepalivesTheSettingsTakeOpenAConnection) {
    // 32767 s of idling and 127 probes at 32767 s add up to 128 * 32767 = 4194176 s. In
    // milliseconds that is 4194176000, above the 2147483647 an int can hold, so the sum has to be
    // limited before it is handed on.
    PostgresLimits limits;
    limits.keepaliveIdle = std::chrono::seconds(32767);
    limits.keepaliveInterval = std::chrono::seconds(32767);
    limits.keepaliveCount = 127;
    const char* port = std::getenv("PGPORT");
    ASSERT_NE(port, nullptr) << "the tests' database gives its port";
    // A host address is given because keepalives apply to TCP and have no effect on a Unix socket.
    PostgresAccess largest("host=127.0.0.1 port=" + std::string(port) + " dbname=" + db.name(), limits);
    EXPECT_EQ(largest.query("SELECT 1 AS one").at(0)["one"], 1);
}

// The statement sleeps far past the limit and past the register's own wait
// for an answer (limit and grace): only the server's cancel answers it in time.
TEST_F(PostgresAccessTest, TheServerEndsAStatementThatOutlivesItsLimit) {
    PostgresLimits limits;
    limits.statementTimeout = std::chrono::seconds(2);
    PostgresAccess limited(db.connectionString(), limits);
    const auto backend = backendOf(limited);
    EXPECT_THROW(limited.query("SELECT pg_sleep(60)"), DatabaseTimeoutError);
    // The same process id shows that the server answered with an error and the session lived on.
    // Had the register given up waiting, it would have had to drop the connection.
    EXPECT_EQ(backendOf(limited), backend) << "the connection stays";
}

TEST_F(PostgresAccessTest, AStatementNeverWaitsForParallelWorkersToStart) {
    access.execute("CREATE TABLE links (log_id int, order_id int)");
    // Each log_id has 200000 / 400 = 500 orders spread over the table, which has no index, so the
    // query must read all of it: the kind of work a server likes to share among workers.
    access.execute("INSERT INTO links SELECT n % 400, n FROM generate_series(1, 200000) n");
    access.execute("ANALYZE links");
    // Costs that make a parallel plan the cheapest for a server left to choose.
    for (const char* setting :
         {"SET parallel_setup_cost TO 0", "SET parallel_tuple_cost TO 0", "SET min_parallel_table_scan_size TO 0"}) {
        access.execute(setting);
    }
    std::string plan;
    // EXPLAIN returns one row for each line of the plan, so the lines are joined before they are
    // searched.
    for (const auto& row : access.query("EXPLAIN SELECT DISTINCT order_id FROM links WHERE log_id = 7")) {
        plan += row.at("QUERY PLAN").get<std::string>() + "\n";
    }
    // "Gather" is the node that collects rows from workers, and the search finds "Gather Merge" as
    // well.
    EXPECT_EQ(plan.find("Gather"), std::string::npos) << plan;
}

// How many prepared statements of this exact text the session holds. The server's view shows the
// asking session alone, so the question must go over the connection being examined.
int64_t preparedOf(PostgresAccess& access, const std::string& text) {
    return access.query("SELECT count(*) AS n FROM pg_prepared_statements WHERE statement = $1", {}, {text})
        .at(0)["n"]
        .get<int64_t>();
}

TEST_F(PostgresAccessTest, AStatementIsPreparedOnceAndRunByNameAfterwards) {
    const std::string text = "SELECT $1::int + 1 AS v";
    // Three runs with different values must share one prepared statement, as the values are no
    // part of its text.
    for (int n : {1, 41, -3}) EXPECT_EQ(access.query(text, {}, {n}).at(0)["v"], n + 1);
    EXPECT_EQ(preparedOf(access, text), 1);
    // Schema statements and transaction control run as they come.
    access.execute("CREATE TABLE notes (id int)");
    EXPECT_EQ(preparedOf(access, "CREATE TABLE notes (id int)"), 0);

    // A new session prepares afresh: nothing of the old one is assumed.
    terminate(backendOf(access));
    // The new session knows none of the old names, and running one of them would fail. The
    // statement must therefore be prepared again, once.
    EXPECT_EQ(access.query(text, {}, {5}).at(0)["v"], 6);
    EXPECT_EQ(preparedOf(access, text), 1);
}

TEST_F(PostgresAccessTest, PreparedStatementsAreBoundedLeastRecentlyUsedFirst) {
    PostgresLimits limits;
    // Small enough for ten different texts to overrun it several times.
    limits.preparedStatements = 4;
    PostgresAccess bounded(db.connectionString(), limits);
    // The number is part of the text, so every n makes a statement of its own: statement(3) run
    // with 1 gives 4.
    const auto statement = [](int n) { return "SELECT " + std::to_string(n) + " + $1::int AS v"; };
    for (int n = 0; n < 10; ++n) EXPECT_EQ(bounded.query(statement(n), {}, {1}).at(0)["v"], n + 1);
    // This query may itself be among the prepared ones, and it has to fit within the same limit of
    // four.
    EXPECT_LE(bounded.query("SELECT count(*) AS n FROM pg_prepared_statements").at(0)["n"].get<int64_t>(), 4);
    EXPECT_EQ(preparedOf(bounded, statement(0)), 0) << "the oldest went first";
    EXPECT_EQ(bounded.query(statement(0), {}, {2}).at(0)["v"], 2) << "and is prepared again when it comes back";
}

// PostgreSQL keeps prepared statements when a transaction is rolled back. The register must go on
// using the name: forgetting it and preparing again under the same name would be refused.
TEST_F(PostgresAccessTest, APreparedStatementOutlivesAUnitThatFailed) {
    access.query("CREATE TABLE sale_lines (id int PRIMARY KEY)");
    const std::string insert = "INSERT INTO sale_lines VALUES ($1)";
    EXPECT_THROW(access.transaction([&] {
        access.query(insert, {}, {1});
        // The duplicate key fails the unit after the statement was prepared inside it.
        access.query(insert, {}, {1});
    }),
                 DatabaseError);
    access.query(insert, {}, {2});
    // One row is left, the line with id 2, as the first was rolled back with its unit.
    EXPECT_EQ(access.query("SELECT id FROM sale_lines").size(), 1u);
}

TEST_F(PostgresAccessTest, AStarStatementFollowsColumnsAddedAfterItWasPrepared) {
    access.query("CREATE TABLE products (id int)");
    access.query("INSERT INTO products VALUES (1)");
    // The star is resolved when the statement is prepared, and PostgreSQL refuses to run a
    // prepared statement whose result columns have changed since.
    const std::string read = "SELECT * FROM products WHERE id = $1";
    EXPECT_EQ(access.query(read, {}, {1}).at(0).dump(), R"({"id":1})");

    // The store server adds a column while the register runs.
    PostgresAccess(db.connectionString()).execute("ALTER TABLE products ADD COLUMN price int DEFAULT 150");
    // The refused statement has to be prepared anew and run again without the caller noticing. The
    // dumped text shows that the new column is in the row.
    EXPECT_EQ(access.query(read, {}, {1}).at(0).dump(), R"({"id":1,"price":150})");

    // Inside a unit the changed statement fails the unit; on its own it runs again.
    PostgresAccess(db.connectionString()).execute("ALTER TABLE products ADD COLUMN tax int DEFAULT 10");
    // The refusal has already spoiled the transaction on the server, so running the one statement
    // again could not rescue the unit.
    EXPECT_THROW(access.transaction([&] { access.query(read, {}, {1}); }), DatabaseError);
    EXPECT_EQ(access.query(read, {}, {1}).at(0).dump(), R"({"id":1,"price":150,"tax":10})");
}

class TransactionTest : public PostgresAccessTest {
protected:
    void SetUp() override { access.query("CREATE TABLE sale_lines (id int PRIMARY KEY, note text)"); }
    void insert(int id) { access.query("INSERT INTO sale_lines VALUES ($1, $2)", {}, {id, "line"}); }
};

TEST_F(TransactionTest, CommitsEveryStatement) {
    // The unit passes on what the work returns, so a caller can hand a result out of it.
    const int result = access.transaction([&] {
        insert(1);
        insert(2);
        return 2;
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(count("sale_lines"), 2);
    EXPECT_FALSE(access.inTransaction());
}

TEST_F(TransactionTest, AnyFailureRollsEveryStatementBack) {
    struct Case {
        const char* name;
        std::function<void()> work;
    };
    const std::vector<Case> cases = {
        {"a statement fails",
         [&] {
             insert(1);
             insert(2);
             insert(1);
         }},
        {"the program fails between statements",
         [&] {
             insert(1);
             // The server has seen no error at this point. The rollback has to come from the
             // exception leaving the work.
             throw std::runtime_error("printer gone");
         }},
        {"a failed statement is caught and the work goes on",
         [&] {
             insert(1);
             try {
                 insert(1);
             } catch (const DatabaseError&) {}
         }},
        {"a nested transaction fails",
         [&] {
             insert(1);
             // The inner unit belongs to the outer one: its failure also takes away the line
             // stored before it began.
             access.transaction([&] { insert(1); });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Any exception will do, since one case ends with the program's own runtime_error and
        // others with a database error.
        EXPECT_ANY_THROW(access.transaction(c.work));
        EXPECT_FALSE(access.inTransaction());
        EXPECT_EQ(count("sale_lines"), 0);
    }
    // The connection is usable afterwards, outside any transaction.
    insert(5);
    EXPECT_EQ(count("sale_lines"), 1);
}

TEST_F(TransactionTest, StatementsSentLaterRunInOrderAheadOfTheNextOne) {
    access.transaction([&] {
        // The values are texts, and std::nullopt further down stands for NULL. With a null handler
        // no failure translation is given.
        access.sendLater("INSERT INTO sale_lines VALUES ($1, $2)", {"1", "first"}, nullptr);
        access.sendLater("UPDATE sale_lines SET note = $1 WHERE id = 1", {"second"}, nullptr);
        // The read finds "second" only if the insert and the update both went ahead of it and in
        // that order; the other way round the update would have found no line.
        EXPECT_EQ(access.query("SELECT note FROM sale_lines WHERE id = 1").at(0)["note"], "second");
        access.sendLater("INSERT INTO sale_lines VALUES ($1, $2)", {"2", "last"}, nullptr);
    });
    EXPECT_EQ(count("sale_lines"), 2) << "the last one went before the COMMIT";
    // Outside a unit there is nothing to wait for.
    access.sendLater("INSERT INTO sale_lines VALUES ($1, $2)", {"3", std::nullopt}, nullptr);
    EXPECT_EQ(count("sale_lines"), 3);
}

// An error type that PostgresAccess does not know, so catching it proves that the statement's own
// handler was called.
struct LineRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

TEST_F(TransactionTest, AStatementSentLaterThatFailsFailsTheUnitWithItsOwnError) {
    // The handler receives the failure and throws what the caller should see: a database error
    // becomes LineRefused with the same message, anything else goes on unchanged.
    const PostgresAccess::Failed asLine = [](std::exception_ptr cause) {
        onFailureOf<DatabaseError>(cause, [](const DatabaseError& e) { throw LineRefused(e.what()); });
        std::rethrow_exception(cause);
    };
    const auto later = [&](int id) {
        access.sendLater("INSERT INTO sale_lines VALUES ($1, $2)", {std::to_string(id), "later"}, asLine);
    };
    struct Case {
        const char* name;
        std::function<void()> work;
    };
    const std::vector<Case> cases = {
        {"in the middle of a batch sent with the next statement",
         [&] {
             insert(1);
             later(2);
             later(1);
             later(3);
             // This query carries the waiting statements to the server. The second of them repeats
             // id 1, so the query must throw and not return a row.
             access.query("SELECT 1");
             ADD_FAILURE() << "the statement sent with the failed one answered";
         }},
        {"just before the unit's end",
         [&] {
             insert(1);
             // No statement follows, so the duplicate is discovered when the unit sends its
             // remaining work at the end. The error must still pass through the handler.
             later(1);
         }},
        {"refused by the server before anything of the unit was sent",
         [&] {
             access.sendLater("INSERT INTO no_such_table VALUES ($1)", {"1"}, asLine);
             // The insert is valid in itself. The failure it brings to light belongs to the
             // statement before it and has to carry that one's error.
             insert(1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(access.transaction(c.work), LineRefused);
        EXPECT_FALSE(access.inTransaction());
        EXPECT_EQ(count("sale_lines"), 0);
    }
    // A failed batch must leave no waiting statement behind: one line is stored now, and the count
    // is 1.
    insert(5);
    EXPECT_EQ(count("sale_lines"), 1);
}

}  // namespace
}  // namespace pos
