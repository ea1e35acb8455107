/*
 * Checks PostgresManager against a real test database through a small five-column record. The
 * fixture registers a connection and creates the gadgets table before the test body runs. Tests
 * then insert gadgets through the manager and check the result in one of two ways: by the records
 * the manager hands back, or by plain SQL sent through its access object, which bypasses the
 * record mapping. The last test works without the fixture because it needs a registry that starts
 * out empty.
 */
#include "infrastructure/tablequery/postgres_manager.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "domain/core/date_time.h"
#include "platform/service_registry.h"
#include "support/log_capture.h"
#include "support/test_database.h"

namespace pos {
namespace {

// A small record of its own, so the manager is tested apart from the
// program's records.
struct Gadget {
    // Every field is optional, so a NULL column and a value not yet assigned are both held as an
    // absent value.
    std::optional<int64_t> idRM;
    std::optional<std::string> nameRM;
    std::optional<int64_t> vendorIdRM;
    std::optional<DateTime> madeAtRM;
    std::optional<std::string> orderIdRM;

    // Ties column names to members. The names must agree with those declared in gadgets().
    static constexpr auto columns() {
        return std::tuple{field("id", &Gadget::idRM), field("name", &Gadget::nameRM),
                          field("vendor_id", &Gadget::vendorIdRM), field("made_at", &Gadget::madeAtRM),
                          field("order_id", &Gadget::orderIdRM)};
    }
};

// The first flag of a column says whether it may be NULL. The unique index on name is what the
// conflict tests rely on, so gadgets stored in one test need different names unless a clash is
// wanted.
TableDeclaration gadgets() {
    return {"gadgets",
            {Column{false, "id", std::nullopt, ColumnType::serial, IndexType::primaryKey},
             Column{false, "name", 50, ColumnType::varchar, IndexType::unique},
             Column{true, "vendor_id", 8, ColumnType::int_, IndexType::none},
             Column{true, "made_at", std::nullopt, ColumnType::timestamp, IndexType::none},
             Column{true, "order_id", std::nullopt, ColumnType::uuid, IndexType::none}}};
}

// The id stays absent so that the database assigns it. The fixed time lets tests expect the exact
// text "2024-03-01 09:30:00.000".
Gadget gadget(std::string name, int64_t vendor = 1, std::optional<std::string> order = std::nullopt) {
    return Gadget{std::nullopt, std::move(name), vendor, DateTime::local(2024, 3, 1, 9, 30), std::move(order)};
}

class PostgresManagerTest : public ::testing::Test {
protected:
    // Registration has to come before create(), which looks the connection up and throws
    // ServiceNotRegisteredError when there is none.
    void SetUp() override {
        registry.registerInstance(std::make_shared<PostgresAccess>(db.connectionString()));
        table.create();
    }

    // Reduces records to their names, in order, for comparing whole results; "?" marks a record
    // without a name.
    std::vector<std::string> names(const std::vector<Gadget>& list) {
        std::vector<std::string> out;
        for (const auto& g : list) out.push_back(g.nameRM.value_or("?"));
        return out;
    }

    // The order of these members matters: the table is built from the registry, and destruction
    // runs in reverse, so the database goes last.
    test::TestDatabase db;
    ServiceRegistry registry;
    PostgresManager<Gadget> table{registry, gadgets()};
};

TEST_F(PostgresManagerTest, CreateIsGuardedAndDeclaresTheColumns) {
    // SetUp has already created the table, so this is a second create() and must do no harm.
    EXPECT_NO_THROW(table.create());
    // Ordering by position makes index 1 the name column and index 2 vendor_id.
    const auto columns = table.access().query(
        "SELECT column_name, data_type, character_maximum_length AS len, is_nullable FROM "
        "information_schema.columns WHERE table_name = 'gadgets' ORDER BY ordinal_position");
    ASSERT_EQ(columns.size(), 5u);
    EXPECT_EQ(columns[1]["data_type"], "character varying");
    EXPECT_EQ(columns[1]["len"], 50);
    EXPECT_EQ(columns[1]["is_nullable"], "NO");
    // The declared int_ of width 8 becomes a 64-bit column.
    EXPECT_EQ(columns[2]["data_type"], "bigint");
}

TEST_F(PostgresManagerTest, InsertAnswersTheStoredRowsWithTheirIds) {
    // The capture must exist before the insert to catch its log line.
    test::LogCapture log;
    // 5000000000 is above 2147483647, so it would not survive a 32-bit column or parameter. The
    // second name carries quotes, wildcards and non-ASCII text to show that it is stored
    // unchanged.
    const auto stored = table.insert({gadget("first", 5000000000LL), gadget("二番目 'quoted' 100%_")});
    ASSERT_EQ(stored.size(), 2u);
    ASSERT_TRUE(stored[0].idRM && stored[1].idRM);
    EXPECT_NE(*stored[0].idRM, *stored[1].idRM);
    EXPECT_EQ(stored[0].vendorIdRM, 5000000000LL);
    EXPECT_EQ(stored[1].nameRM, "二番目 'quoted' 100%_");
    // The timestamp comes back as the client's UTC-marked text of the stored digits.
    const auto raw = table.access().query("SELECT made_at FROM gadgets LIMIT 1");
    EXPECT_EQ(raw.at(0)["made_at"], "2024-03-01 09:30:00.000");

    const auto text = log.text();
    // One text for any two gadgets: an absent value is bound as NULL too.
    EXPECT_NE(text.find("insert: INSERT INTO public.\"gadgets\" (name, vendor_id, made_at, order_id) VALUES ($1, $2, "
                        "$3, $4), ($5, $6, $7, $8)"),
              std::string::npos);
    // The log holds the statement with its placeholders but not the bound values; "quoted" is part
    // of the second name.
    EXPECT_EQ(text.find("quoted"), std::string::npos);
}

// Values go as the record's map would give them: an absent value and an
// empty text in a uuid column as NULL, text with quotes as it is.
TEST_F(PostgresManagerTest, InsertedValuesAreStoredAsTheRecordsMapHoldsThem) {
    struct Case {
        const char* what;
        Gadget gadget;
        const char* stored;  // vendor_id, made_at and order_id as the row's map shows them
    };
    const Case cases[] = {
        {"every value", gadget("a", 7, "7c9e6679-7425-40de-944b-e07fc1f90ae7"),
         R"([7,"2024-03-01 09:30:00.000","7c9e6679-7425-40de-944b-e07fc1f90ae7"])"},
        {"no order", gadget("b", 8), R"([8,"2024-03-01 09:30:00.000",null])"},
        {"an empty order id", gadget("c", 9, ""), R"([9,"2024-03-01 09:30:00.000",null])"},
        {"nothing but the name", Gadget{std::nullopt, "d'\"%", std::nullopt, std::nullopt, std::nullopt},
         "[null,null,null]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        table.insert({c.gadget});
        // The cases share one table, so each row is found again by its own name.
        const auto row = table.access().query("SELECT vendor_id, made_at, order_id FROM gadgets WHERE name = $1", {},
                                              {*c.gadget.nameRM});
        ASSERT_EQ(row.size(), 1u);
        EXPECT_EQ(Json::array({row[0]["vendor_id"], row[0]["made_at"], row[0]["order_id"]}).dump(), c.stored);
    }
}

TEST_F(PostgresManagerTest, InsertAssigningAnswersTheGivenRecordsWithTheAssignedColumnsOnly) {
    const auto stored = table.insertAssigning({gadget("first", 5), gadget("second", 6), gadget("third", 7)}, {"id"});
    ASSERT_EQ(names(stored), (std::vector<std::string>{"first", "second", "third"}));
    // Sorting by name gives first, second, third, the same order as the insert, so the indexes
    // below line up.
    const auto read = table.access().query("SELECT id, name FROM gadgets ORDER BY name");
    ASSERT_EQ(read.size(), 3u);
    // Each record has its own row's id, in the order given.
    EXPECT_EQ(stored[0].idRM, read[0]["id"].get<int64_t>());
    EXPECT_EQ(stored[1].idRM, read[1]["id"].get<int64_t>());
    EXPECT_EQ(stored[2].idRM, read[2]["id"].get<int64_t>());
    // What the database did not assign stays as given: the time as the caller had it.
    EXPECT_EQ(stored[0].madeAtRM, gadget("first").madeAtRM);

    EXPECT_TRUE(table.insertAssigning({gadget("fourth")}, {}).front().idRM == std::nullopt) << "nothing asked back";
    // An empty list is refused here just as it is by insert().
    EXPECT_THROW(table.insertAssigning({}, {"id"}), StateError);
}

TEST_F(PostgresManagerTest, ConflictsAreSkippedOnlyWhenAsked) {
    table.insert({gadget("dup")});
    // With the flag set, the row that clashes on name is dropped and the answer holds only what
    // was stored.
    const auto skipped = table.insert({gadget("dup"), gadget("fresh")}, true);
    EXPECT_EQ(names(skipped), (std::vector<std::string>{"fresh"}));
    try {
        table.insert({gadget("dup")});
        FAIL() << "a duplicate was stored";
    } catch (const DatabaseError& e) {
        // 23505 is PostgreSQL's code for a unique violation.
        EXPECT_EQ(e.sqlState(), "23505");
    }
    // The rows are "dup" and "fresh"; the refused insert added nothing.
    EXPECT_EQ(table.read(Query(table.columns())).size(), 2u);
}

TEST_F(PostgresManagerTest, EmptyInsertSendsNothing) {
    try {
        table.insert({});
        FAIL();
    } catch (const StateError& e) {
        // The text is compared exactly, so rewording the message breaks this test.
        EXPECT_STREQ(e.what(), "No values have been specified for update.");
    }
}

TEST_F(PostgresManagerTest, ReadAppliesTheCallersConditions) {
    table.insert({gadget("alpha", 1), gadget("beta", 2), gadget("gamma", 3), gadget("a_c", 4), gadget("abc", 5)});

    Query byVendor(table.columns());
    // Vendor 4 still counts as between. Descending order gives 4 (a_c), then 3 (gamma), and the
    // limit of 2 ends the list there.
    byVendor.where("vendor_id")->isBetween(2, 4);
    byVendor.orderBy("vendor_id", true);
    byVendor.limit = 2;
    EXPECT_EQ(names(table.read(byVendor)), (std::vector<std::string>{"a_c", "gamma"}));

    // The first character is literal, "_" further inside still matches any character.
    Query like(table.columns());
    like.where("name")->contains("a_c");
    like.orderBy("name");
    EXPECT_EQ(names(table.read(like)), (std::vector<std::string>{"a_c", "abc"}));

    Query either(table.columns());
    either.where("name")->equals("alpha");
    // Joins the conditions on either side with OR: alpha matches by name and beta by vendor 2,
    // while no row meets both.
    either.orWhere();
    either.where("vendor_id")->equals(2);
    either.orderBy("id");
    EXPECT_EQ(names(table.read(either)), (std::vector<std::string>{"alpha", "beta"}));

    PostgresManager<Json> rows(registry, gadgets());
    // An empty column list still yields one row per gadget, each with a single value.
    const auto constant = rows.read(Query(), std::vector<std::string>{});
    ASSERT_EQ(constant.size(), 5u);
    EXPECT_EQ(constant[0].size(), 1u);
    // "1" is not a column of the table, yet it is accepted as a constant beside name.
    const auto some = rows.read(Query(), std::vector<std::string>{"name", "1"});
    EXPECT_EQ(some.at(0).size(), 2u);
}

TEST_F(PostgresManagerTest, UpdateSetsTheGivenColumnsOfOneRow) {
    const auto stored = table.insert({gadget("old", 1), gadget("other", 2)});
    const auto id = *stored[0].idRM;
    // A JSON null clears the column, so vendorIdRM reads back as absent below.
    EXPECT_TRUE(
        table.update(Json{{"name", "new"}, {"vendor_id", nullptr}, {"made_at", "2025-01-02 03:04:05"}}, id).empty());
    // Naming only the id is accepted too, and the row keeps the values set before.
    EXPECT_TRUE(table.update(Json{{"id", id}}, id).empty());

    Query q(table.columns());
    q.orderBy("id");
    const auto all = table.read(q);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].nameRM, "new");
    EXPECT_FALSE(all[0].vendorIdRM);
    // The second row shows that the update was confined to the given id.
    EXPECT_EQ(all[1].nameRM, "other");
    EXPECT_EQ(all[1].vendorIdRM, 2);
}

TEST_F(PostgresManagerTest, DeleteByIdOrByAnotherColumn) {
    const std::string order = "5b0e4a53-9bd4-4d2d-8b9e-7f1c2f645c11";
    const auto stored = table.insert({gadget("one"), gadget("line 1", 1, order), gadget("line 2", 1, order)});
    // Without a column name the value is matched against id.
    table.remove(*stored[0].idRM);
    EXPECT_EQ(table.read(Query()).size(), 2u);
    // Both lines share this order id, so one call removes two rows.
    table.remove(order, "order_id");
    EXPECT_TRUE(table.read(Query()).empty());
}

// A factory that declines a row drops it from the result.
class NamedGadgets : public PostgresManager<Gadget> {
public:
    using PostgresManager<Gadget>::PostgresManager;
    // Returning nullopt declines the row; other rows go on to the base class for the usual
    // mapping.
    std::optional<Gadget> entity(const ResultRow& row) const override {
        if (row["name"] == "hidden") return std::nullopt;
        return PostgresManager<Gadget>::entity(row);
    }
};

TEST_F(PostgresManagerTest, RowsTheFactoryDeclinesAreLeftOut) {
    NamedGadgets named(registry, gadgets());
    named.insert({gadget("shown"), gadget("hidden"), gadget("also shown")});
    Query q(named.columns());
    q.orderBy("id");
    EXPECT_EQ(names(named.read(q)), (std::vector<std::string>{"shown", "also shown"}));
}

TEST(PostgresManagerAccess, LooksTheConnectionUpAtEachUse) {
    test::TestDatabase db;
    ServiceRegistry registry;
    PostgresManager<Json> early(registry, gadgets());
    // Building the manager without a connection succeeded; only using it fails. Once one is
    // registered, the same manager works.
    EXPECT_THROW(early.create(), ServiceNotRegisteredError);
    registry.registerInstance(std::make_shared<PostgresAccess>(db.connectionString()));
    EXPECT_NO_THROW(early.create());
    // This is a copy, so clearing it leaves the manager's five columns alone.
    auto first = early.columns();
    first.clear();
    EXPECT_EQ(early.columns().size(), 5u);
}

}  // namespace
}  // namespace pos
