/*
 * Checks the SQL text and the bound parameters that Query builds, by comparing compiled statements
 * as strings, with no server involved. A query starts from declared columns; where hands out the
 * condition builder of one of them, and orderBy, thenBy, limit and offset add the rest of the tail
 * that compile turns into text and parameters. Inserts and updates are compiled by static calls
 * from JSON values. Placeholders are numbered in the order of the parameter list, so text and
 * parameters are compared together. The last tests cover names allowed into the text, parameter
 * texts and column definitions.
 */
#include "infrastructure/tablequery/query.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "infrastructure/tablequery/postgres_manager.h"

namespace pos {
namespace {

// Serves only as a type that isBetween has to refuse.
enum class Rank { gold, silver };

// The declared order a, b, c matters: an orWhere called before any where acts on the last of these
// columns.
std::vector<Column> sampleColumns() {
    return {Column{true, "a", std::nullopt, ColumnType::varchar, IndexType::none},
            Column{true, "b", std::nullopt, ColumnType::int_, IndexType::none},
            Column{true, "c", std::nullopt, ColumnType::timestamp, IndexType::none}};
}

// One expected tail: build is run on a fresh query, then text and params must equal what compile
// returns. Params are listed in placeholder order, so the first entry belongs to $1.
struct TailCase {
    const char* name;
    std::function<void(Query&)> build;
    std::string text;
    std::vector<Json> params;
};

// A tail that is not empty starts with a space, so it can be put straight after a statement; with
// nothing set it is the empty text.
TEST(QueryCompile, TailTextsAndParameters) {
    const std::vector<TailCase> cases = {
        {"nothing set", [](Query&) {}, "", {}},
        {"one condition", [](Query& q) { q.where("a")->equals("x"); }, " WHERE a = $1", {"x"}},
        {"a or b and c",
         [](Query& q) {
             // Conditions are joined without brackets, so SQL's own precedence decides: AND binds
             // tighter than OR, and the result reads as a = $1 OR (b = $2 AND c = $3).
             q.where("a")->equals("x");
             q.orWhere();
             q.where("b")->equals(2);
             q.where("c")->equals("2024-01-01");
         },
         " WHERE a = $1 OR b = $2 AND c = $3",
         {"x", 2, "2024-01-01"}},
        {"same column twice replaces and moves",
         [](Query& q) {
             // A column holds one condition. The second where on a replaces the value 1 with 3 and
             // moves the condition behind b, so b takes $1 and a takes $2.
             q.where("a")->equals(1);
             q.where("b")->equals(2);
             q.where("a")->equals(3);
         },
         " WHERE b = $1 AND a = $2",
         {2, 3}},
        {"orWhere before any where marks the last declared column",
         [](Query& q) {
             // With no condition begun yet, the OR is marked on c, the last declared column.
             // Asking for c and then a leaves the order b, c, a; b has no condition and is
             // skipped, and the mark on c joins it to a with OR.
             q.orWhere();
             q.where("c")->equals("d");
             q.where("a")->equals("x");
         },
         " WHERE c = $1 OR a = $2",
         {"d", "x"}},
        {"contains empty text", [](Query& q) { q.where("a")->contains(""); }, " WHERE a LIKE $1 ESCAPE '#'", {"%#%"}},
        {"contains keeps wildcards inside",
         [](Query& q) { q.where("a")->contains("50%_x"); },
         " WHERE a LIKE $1 ESCAPE '#'",
         {"%#50%_x%"}},
        // A term of one or two characters (not bytes) on a column with a
        // short-substring index goes through that index.
        {"one character through the short-substring index",
         [](Query& q) { q.where("a")->containsLiteral("醤", true); },
         " WHERE ((a LIKE $1 ESCAPE '#') IS TRUE AND (public.register_short_substrings(a) COLLATE \"C\") @> "
         "ARRAY[lower($2::text)] COLLATE \"C\")",
         {"%醤%", "醤"}},
        {"two characters, wildcards literal, in an OR",
         [](Query& q) {
             // Each short term binds two parameters: the LIKE pattern, in which 5% becomes 5#% so
             // that the percent sign is literal, and the bare text for the array lookup. The
             // second condition therefore starts at $3. Outer brackets hold each pair together
             // next to the OR.
             q.where("a")->containsLiteral("5%", true);
             q.orWhere();
             q.where("c")->containsLiteral("5%", true);
         },
         " WHERE ((a LIKE $1 ESCAPE '#') IS TRUE AND (public.register_short_substrings(a) COLLATE \"C\") @> "
         "ARRAY[lower($2::text)] COLLATE \"C\")"
         " OR ((c LIKE $3 ESCAPE '#') IS TRUE AND (public.register_short_substrings(c) COLLATE \"C\") @> "
         "ARRAY[lower($4::text)] COLLATE \"C\")",
         {"%5#%%", "5%", "%5#%%", "5%"}},
        {"three characters stay on the plain LIKE",
         [](Query& q) { q.where("a")->containsLiteral("醤油ラ", true); },
         " WHERE a LIKE $1 ESCAPE '#'",
         {"%醤油ラ%"}},
        {"no short-substring index: the plain LIKE",
         [](Query& q) { q.where("a")->containsLiteral("醤", false); },
         " WHERE a LIKE $1 ESCAPE '#'",
         {"%醤%"}},
        {"empty text stays on the plain LIKE",
         [](Query& q) { q.where("a")->containsLiteral("", true); },
         " WHERE a LIKE $1 ESCAPE '#'",
         {"%%"}},
        {"a later equals drops the short term",
         [](Query& q) { q.where("a")->containsLiteral("x", true).equals("y"); },
         " WHERE a = $1",
         {"y"}},
        {"equals null is bound, not IS NULL",
         [](Query& q) { q.where("a")->equals(nullptr); },
         " WHERE a = $1",
         {nullptr}},
        {"isNull wins over a later equals",
         [](Query& q) { q.where("a")->isNull().equals("x"); },
         " WHERE a IS NULL",
         {}},
        {"between binds both bounds",
         [](Query& q) {
             // The range uses two placeholders for one condition, so numbering has to advance by
             // two: equals takes $1, the bounds $2 and $3.
             q.where("a")->equals("x");
             q.where("c")->isBetween(std::string("2024-01-01"), std::string("2024-01-31"));
         },
         " WHERE a = $1 AND c BETWEEN $2 AND $3",
         {"x", "2024-01-01", "2024-01-31"}},
        {"order, limit, offset",
         [](Query& q) {
             // Limit and offset are written into the text as numbers and use no placeholder, so
             // the parameter list stays empty.
             q.orderBy("b", true);
             q.limit = 10;
             q.offset = 20;
         },
         " ORDER BY b DESC LIMIT 10 OFFSET 20",
         {}},
        {"ascending by default",
         [](Query& q) {
             q.where("b")->equals(1);
             q.orderBy("a");
         },
         " WHERE b = $1 ORDER BY a ASC",
         {1}},
        {"ties broken in the order given",
         [](Query& q) {
             // Sort keys keep the order of the calls and each has its own direction: b, given
             // without the flag, is ASC between two DESC keys.
             q.orderBy("c", true);
             q.thenBy("b");
             q.thenBy("a", true);
             q.limit = 5;
         },
         " ORDER BY c DESC, b ASC, a DESC LIMIT 5",
         {}},
        {"a tie-breaker alone is the sort", [](Query& q) { q.thenBy("b", true); }, " ORDER BY b DESC", {}},
        {"a new sort drops the old tie-breakers",
         [](Query& q) {
             q.orderBy("c");
             q.thenBy("b");
             q.orderBy("a");
         },
         " ORDER BY a ASC",
         {}},
    };
    // Every case needs a new Query, because conditions and sort keys stay in the object and would
    // show up in the next case's text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Query q(sampleColumns());
        c.build(q);
        const auto compiled = q.compile();
        EXPECT_EQ(compiled.text, c.text);
        EXPECT_EQ(compiled.params, c.params);
    }
}

TEST(QueryCompile, UndeclaredColumnGetsNoBuilderAndNeverReachesTheText) {
    Query q(sampleColumns());
    // The two lookups differ in how they report an undeclared column: where returns null, which
    // the caller has to check before using it, while require throws and otherwise gives a
    // reference. Neither failed lookup leaves a condition behind, so the tail is still empty
    // afterwards.
    EXPECT_EQ(q.where("a; DROP TABLE x"), nullptr);
    EXPECT_THROW(q.require("a; DROP TABLE x"), std::invalid_argument);
    EXPECT_EQ(q.compile().text, "");
    q.require("b").equals(1);
    EXPECT_EQ(q.compile().text, " WHERE b = $1");
}

TEST(QueryCompile, BetweenRefusesEnumerationsAndLeavesTheBuilderUnchanged) {
    Query q(sampleColumns());
    auto* builder = q.where("b");
    // The refusal has to come before the builder is changed; a builder left active would add a
    // half-made condition to the next compile.
    EXPECT_THROW(builder->isBetween(Rank::gold, Rank::silver), UnsupportedOperationError);
    EXPECT_FALSE(builder->active());
    EXPECT_EQ(q.compile().text, "");
}

TEST(QueryCompile, ColumnDeclaredTwiceKeepsOneBuilderAtTheFirstPlace) {
    auto columns = sampleColumns();
    // The repeated a takes over the definition but not a new place: the list stays at three
    // builders, a is still first, and its type is now char_ instead of varchar.
    columns.push_back(Column{false, "a", 5, ColumnType::char_, IndexType::unique});
    Query q(columns);
    ASSERT_EQ(q.conditions().size(), 3u);
    EXPECT_EQ(q.conditions()[0].first, "a");
    EXPECT_EQ(q.conditions()[0].second.column().type, ColumnType::char_);
}

TEST(QueryCompileRead, FieldLists) {
    const std::string table = tableReference("products");
    // Reading needs no declared columns: the field list and the table reference are passed in, and
    // the query adds only its tail.
    Query q;
    EXPECT_EQ(q.compileRead(std::nullopt, table), "select * from public.\"products\"");
    // No list at all means every column, but an empty list means no column: select 1 still gives
    // one row per match.
    EXPECT_EQ(q.compileRead(std::vector<std::string>{}, table), "select 1 from public.\"products\"");
    // Ordinary names are quoted, while a number and a bracketed expression go into the text as
    // they are.
    EXPECT_EQ(q.compileRead(std::vector<std::string>{"id", "1", "(select 2)"}, table),
              "select \"id\",1,(select 2) from public.\"products\"");
    // A double quote inside a name is doubled, so the whole string stays one identifier and cannot
    // split into two columns.
    EXPECT_EQ(q.compileRead(std::vector<std::string>{"a\",\"b"}, table),
              "select \"a\"\",\"\"b\" from public.\"products\"");
    q.limit = 1;
    EXPECT_EQ(q.compileRead(std::nullopt, table), "select * from public.\"products\" LIMIT 1");
}

TEST(QueryCompileInsert, RowsColumnsNullsAndLists) {
    // The second row gives its keys in another order, and both rows hold keys that are not asked
    // for. The column list alone decides which values are written and in which order, so id and
    // extra do not appear.
    std::vector<Json> rows = {
        Json{{"id", 9}, {"name", "O'Brien"}, {"note", nullptr}, {"codes", Json::array({"a", "b"})}, {"extra", 1}},
        Json{{"id", 10}, {"codes", Json::array()}, {"name", "二番"}, {"note", "x"}, {"extra", 2}},
    };
    const auto statement = Query::compileInsert(rows, {"name", "note", "codes"}, tableReference("t"));
    ASSERT_TRUE(statement);
    // A null is written as NULL and takes no number: the first row uses $1 and $2 for three
    // columns, and the second continues with $3 to $5. An empty array is still a value and is
    // bound.
    EXPECT_EQ(statement->text, "INSERT INTO public.\"t\" (name, note, codes) VALUES ($1, NULL, $2), ($3, $4, $5)");
    EXPECT_EQ(statement->params, (std::vector<Json>{"O'Brien", Json::array({"a", "b"}), "二番", "x", Json::array()}));
    EXPECT_EQ(parameterText(statement->params[1]), "[\"a\",\"b\"]");

    // Without rows there is no statement to send, so the result is empty and callers must test it
    // before use.
    EXPECT_FALSE(Query::compileInsert({}, {"name"}, tableReference("t")));
}

TEST(QueryCompileUpdate, SetsEveryKeyButId) {
    // The id among the values is not set; the row is chosen by the separate third argument, bound
    // last. The null note uses no placeholder, which makes point $2 and the id $3.
    const Json values = {{"id", 7}, {"name", "x"}, {"note", nullptr}, {"point", 5}};
    const auto statement = Query::compileUpdate(values, tableReference("customers"), 7);
    EXPECT_EQ(statement.text, "UPDATE public.\"customers\" set name=$1,note=NULL,point=$2 where id=$3");
    EXPECT_EQ(statement.params, (std::vector<Json>{"x", 5, 7}));

    // With nothing but the id there is nothing to set, and the statement comes back empty.
    EXPECT_TRUE(Query::compileUpdate(Json{{"id", 7}}, tableReference("customers"), 7).empty());
}

TEST(QueryIdentifiers, OnlyPlainColumnNamesReachTheText) {
    // Accepted names begin with a letter and go on with letters, digits or underscores; the
    // refused ones below include an empty name, a leading digit, a dot, quotes and letters outside
    // ASCII.
    for (const char* name : {"id", "order_id", "closingTime", "tax_8_value"}) {
        EXPECT_NO_THROW(requireColumnName(name)) << name;
    }
    for (const char* name : {"", "1st", "name; DROP TABLE orders", "a b", "\"id\"", "p.id", "名前"}) {
        EXPECT_THROW(requireColumnName(name), std::invalid_argument) << name;
    }
    const std::string table = tableReference("t");
    // Insert and update write column names without quotes, so the name check is what keeps other
    // SQL out of the text.
    EXPECT_THROW(Query::compileUpdate(Json{{"id", 1}, {"x=1,y", 2}}, table, 1), std::invalid_argument);
    EXPECT_THROW(Query::compileInsert({Json{{"x) VALUES (1); --", 2}}}, {"x) VALUES (1); --"}, table),
                 std::invalid_argument);
    Query q(sampleColumns());
    EXPECT_THROW(q.orderBy("a; DROP TABLE t"), std::invalid_argument);
    // A refused sort must leave the query as it was: no order is set here, and below the sort by a
    // survives the refused tie-breaker.
    EXPECT_FALSE(q.order);
    q.orderBy("a");
    EXPECT_THROW(q.thenBy("id DESC; DROP TABLE t"), std::invalid_argument);
    EXPECT_EQ(q.compile().text, " ORDER BY a ASC");
}

TEST(ParameterText, LiteralFormsTheServerReads) {
    // The large integer is 2^53 + 1, which a double cannot hold; passing through one would turn
    // the final 3 into a 2.
    const std::vector<std::pair<Json, std::string>> cases = {
        {"text", "text"},
        {true, "true"},
        {false, "false"},
        {-42, "-42"},
        {9007199254740993LL, "9007199254740993"},
        {1.5, "1.5"},
        {Json::array({1, 2}), "[1,2]"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(parameterText(value), text) << value.dump();
}

TEST(ColumnDefinition, TypesLengthsKeysAndNullability) {
    // The first field says whether NULL is allowed, and false adds NOT NULL. The length is joined
    // to an integer type as its byte size, 8 giving int8, but stands in brackets after varchar. A
    // uuid gets a generated default only as primary key.
    const std::vector<std::pair<Column, std::string>> cases = {
        {Column{true, "vendor_id", 8, ColumnType::int_, IndexType::none}, "vendor_id int8"},
        {Column{false, "username", 255, ColumnType::varchar, IndexType::unique},
         "username varchar (255) UNIQUE NOT NULL"},
        {Column{false, "id", std::nullopt, ColumnType::serial, IndexType::primaryKey},
         "id serial PRIMARY KEY NOT NULL"},
        {Column{true, "id", std::nullopt, ColumnType::uuid, IndexType::primaryKey},
         "id uuid DEFAULT gen_random_uuid() PRIMARY KEY"},
        {Column{true, "pos_id", std::nullopt, ColumnType::uuid, IndexType::none}, "pos_id uuid"},
        {Column{true, "tax_value", std::nullopt, ColumnType::doublePrecision, IndexType::none},
         "tax_value double precision"},
    };
    for (const auto& [column, text] : cases) EXPECT_EQ(PostgresManager<Json>::columnDefinition(column), text);
}

}  // namespace
}  // namespace pos
