// Proves the test harness: a real server, bound parameters of every column
// type the register's schema uses, read back unchanged.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_database.h"

namespace pos::test {
namespace {

// The two texts differ where the server has its own way of writing a value: true comes back as t,
// and the T in a timestamp as a blank.
struct TypeCase {
    const char* sqlType;
    std::string value;     // the parameter, in PostgreSQL's text form
    std::string readBack;  // what the server answers
};

TEST(BoundParameters, RoundTripEveryColumnType) {
    TestDatabase db;
    db.exec(
        "CREATE TABLE sample (id serial PRIMARY KEY, t text, i integer, b bigint, f boolean, ts timestamp, "
        "u uuid, n numeric(12,2))");
    auto conn = db.connect();

    // The order must match the columns and $1 to $7 below. The text would end its literal early if
    // it were spliced into the statement. The bigint is 2^53 + 1, which a detour through a double
    // would turn into 9007199254740992. The integer is the smallest of 32 bits, and the numeric
    // fills all 12 digits of its column.
    const std::vector<TypeCase> cases = {
        {"text", "O'Brien; DROP TABLE sample; -- 50% _x_ 日本語　全角",
         "O'Brien; DROP TABLE sample; -- 50% _x_ 日本語　全角"},
        {"integer", "-2147483648", "-2147483648"},
        {"bigint", "9007199254740993", "9007199254740993"},
        {"boolean", "true", "t"},
        {"timestamp", "2024-03-01T12:34:56.123456", "2024-03-01 12:34:56.123456"},
        {"uuid", "7f1c2f64-3b0e-4a53-9bd4-0d2d2b9e5c11", "7f1c2f64-3b0e-4a53-9bd4-0d2d2b9e5c11"},
        {"numeric", "1234567890.15", "1234567890.15"},
    };
    const char* columns[] = {"t", "i", "b", "f", "ts", "u", "n"};

    std::vector<const char*> values;
    // These pointers lead into the strings of cases, which must stay unchanged until the insert
    // has run.
    for (const auto& c : cases) values.push_back(c.value.c_str());
    // Without a list of types the server takes each parameter's type from its column. Without
    // lengths and formats the values are zero-terminated text, and the last 0 asks for text
    // results as well.
    PgResult insert(PQexecParams(conn.get(),
                                 "INSERT INTO sample (t, i, b, f, ts, u, n) VALUES ($1, $2, $3, $4, $5, $6, $7) "
                                 "RETURNING id",
                                 7, nullptr, values.data(), nullptr, nullptr, 0));
    ASSERT_EQ(PQresultStatus(insert.get()), PGRES_TUPLES_OK) << PQerrorMessage(conn.get());

    // Points into the memory of insert, so that result has to live until the SELECT has been sent.
    const char* id = PQgetvalue(insert.get(), 0, 0);
    PgResult row(PQexecParams(conn.get(), "SELECT t, i, b, f, ts, u, n FROM sample WHERE id = $1", 1, nullptr, &id,
                              nullptr, nullptr, 0));
    ASSERT_EQ(PQresultStatus(row.get()), PGRES_TUPLES_OK) << PQerrorMessage(conn.get());
    ASSERT_EQ(PQntuples(row.get()), 1);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].sqlType);
        EXPECT_STREQ(PQfname(row.get(), static_cast<int>(i)), columns[i]);
        EXPECT_EQ(std::string(PQgetvalue(row.get(), 0, static_cast<int>(i))), cases[i].readBack);
    }

    // A bound NULL is SQL NULL, not an empty text.
    const char* nullValue = nullptr;
    // The server is asked with IS NULL because PQgetvalue gives an empty string for a NULL, which
    // would hide the difference.
    PgResult nullInsert(PQexecParams(conn.get(), "INSERT INTO sample (u) VALUES ($1) RETURNING u IS NULL", 1, nullptr,
                                     &nullValue, nullptr, nullptr, 0));
    ASSERT_EQ(PQresultStatus(nullInsert.get()), PGRES_TUPLES_OK);
    EXPECT_STREQ(PQgetvalue(nullInsert.get(), 0, 0), "t");

    // An unreadable value fails the statement instead of being stored as something else.
    const char* notUuid = "not-a-uuid";
    PgResult bad(
        PQexecParams(conn.get(), "INSERT INTO sample (u) VALUES ($1)", 1, nullptr, &notUuid, nullptr, nullptr, 0));
    EXPECT_EQ(PQresultStatus(bad.get()), PGRES_FATAL_ERROR);
}

// The test creates no extension itself, so the function has to be there in a database as the
// harness hands it out. Two calls within one statement must give different values.
TEST(BoundParameters, ServerGeneratesUuids) {
    TestDatabase db;
    auto conn = db.connect();
    PgResult r(PQexec(conn.get(), "SELECT gen_random_uuid() <> gen_random_uuid()"));
    ASSERT_EQ(PQresultStatus(r.get()), PGRES_TUPLES_OK) << PQerrorMessage(conn.get());
    EXPECT_STREQ(PQgetvalue(r.get(), 0, 0), "t");
}

}  // namespace
}  // namespace pos::test
