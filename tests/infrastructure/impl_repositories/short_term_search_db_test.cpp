// The finders' searches for terms of one or two characters, which go through
// the short-substring indexes: the same rows as the plain LIKE / ILIKE, and
// an index lookup instead of a walk of the whole table.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "infrastructure/impl_repositories/local_product_repository_impl.h"
#include "infrastructure/impl_repositories/local_search_customer_repository_impl.h"
#include "infrastructure/tablequery/postgres_access.h"
#include "infrastructure/tablequery/where_builder.h"
#include "store_database.h"
#include "support/log_capture.h"

namespace pos {
namespace {

// Text cells are taken as they are and other values in their JSON form, so a numeric id 3 becomes
// "3" and can be compared with std::to_string of a member's id. The key must be one of the
// selected columns.
std::vector<std::string> columnOf(const std::vector<Json>& rows, const char* key) {
    std::vector<std::string> out;
    for (const auto& row : rows) out.push_back(row[key].is_string() ? row[key].get<std::string>() : row[key].dump());
    return out;
}

// Terms of one, two and more characters: kanji, kana, latin of either case,
// digits and LIKE's own wildcards, at the start, middle or end of a value.
const std::vector<std::string> kTerms = {"醤",    "醤油", "油",     "だし醤", "g",    "G",  "Te", "tE",
                                         "green", "%",    "5%",     "_",      "c_",   "0",  "49", "90",
                                         "ラ",    "ョウ", "しょう", "山",     "山田", "田", "s",  "S",
                                         "09",    "ヤマ", "マダ",   "スミス", "ン",   "#",  "1L", "l"};

// Searches through the repositories are compared with hand-written reference statements over the
// same rows. GoogleTest builds a new fixture for each test, so one test may drop the function
// without touching another.
class ShortTermSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The rows are chosen to tell a right search from a nearly right one: codes 'ABC-100' and
        // 'abc_200' differ in case, 'X%50', 'a_b' and '1234#' hold LIKE's wildcards and the escape
        // character, and product 10 matches by name but carries a deletion time.
        store.exec(
            "INSERT INTO resources (key, value) VALUES ('ko', '個');"
            "INSERT INTO products (id, code, name_full_size_25, unit_type, price, tax_percentage, deleted_at) VALUES "
            "(1, '4901234567890', '濃口醤油 1L', 'ko', 300, 8, NULL),"
            "(2, '4901234567891', '醤油せんべい', 'ko', 200, 8, NULL),"
            "(3, '4909876543210', 'だし醤', 'ko', 400, 8, NULL),"
            "(4, 'ABC-100', 'Green Tea 500ml', 'ko', 150, 8, NULL),"
            "(5, 'abc_200', 'green tea 2l', 'ko', 250, 8, NULL),"
            "(6, 'X%50', '50%増量 お茶', 'ko', 120, 8, NULL),"
            "(7, '4900000000007', 'しょうゆ ラーメン', 'ko', 180, 8, NULL),"
            "(8, '4900000000008', 'ショウユ ラーメン', 'ko', 180, 8, NULL),"
            "(9, '1234#', 'a_b', 'ko', 10, 10, NULL),"
            "(10, '4901111111111', '醤油 廃番', 'ko', 100, 8, now())");
        // Member 6 has neither name nor phone, so it can be found through the code or the kana
        // alone. Members 3 and 4 differ in the case of "smith": the term "S" finds 3 and "s" finds
        // 4.
        store.exec(
            "INSERT INTO ranks (id, discount_value, key, name) VALUES (1, 0, 1, 'レギュラー');"
            "INSERT INTO customers (id, code, name, phone, name_kana, point) VALUES "
            "(1, 'C001', '山田 太郎', '09012345678', 'ヤマダ タロウ', 0),"
            "(2, 'C002', '田中 花子', '08011112222', 'タナカ ハナコ', 0),"
            "(3, 'c_03', 'Smith John', '03-123-5678', 'スミス', 0),"
            "(4, 'C%04', 'smith jane', '0120%99', 'スミス ジェーン', 0),"
            "(5, 'M005', '中山', '09099998888', 'ナカヤマ', 0),"
            "(6, 'M006', NULL, NULL, 'イチロウ', 0);"
            "INSERT INTO customers_rank_links (customer_id, rank_id) SELECT id, 1 FROM customers");
    }

    // The codes the plain statement finds, without the short-substring index.
    std::vector<std::string> plainProducts(const char* column, const char* like, const std::string& term, int limit) {
        // Order and limit belong to the comparison, since the lists are compared element by
        // element. The term "0" is in eight codes that are not deleted, so a page of five agrees
        // only when both sides sort by code before they cut.
        return columnOf(store.rows(std::string("SELECT code FROM products WHERE deleted_at IS NULL AND ") + column +
                                   " " + like + " " + quoted(WhereBuilder::literalContainsPattern(term)) +
                                   " ESCAPE '#' ORDER BY code, id LIMIT " + std::to_string(limit)),
                        "code");
    }

    std::vector<std::string> plainMembers(const std::string& term) {
        // The same pattern serves all four columns. A NULL column gives NULL, and NULL OR true is
        // true, so the term "0" still finds member 6 through its code 'M006'.
        const std::string pattern = quoted(WhereBuilder::literalContainsPattern(term)) + " ESCAPE '#'";
        return columnOf(store.rows("SELECT id FROM customers WHERE phone LIKE " + pattern + " OR name LIKE " + pattern +
                                   " OR code LIKE " + pattern + " OR name_kana LIKE " + pattern + " ORDER BY id"),
                        "id");
    }

    // A literal for the reference statements; the terms hold no quote.
    static std::string quoted(const std::string& text) { return "'" + text + "'"; }

    test::StoreDatabase store;
};

// Each term goes through four product searches and the member search, and every result must equal
// the reference statement's, rows and order alike. Terms of three or more characters run too, so
// both sides of the length limit are covered.
TEST_F(ShortTermSearchTest, EveryTermFindsWhatThePlainLikeFinds) {
    LocalProductRepositoryImpl products(store.registry);
    LocalSearchCustomerRepositoryImpl members(store.registry);
    // A row without a code becomes "?", which shows up as a difference in the lists instead of
    // ending the test with an exception.
    auto codes = [](const auto& list) {
        std::vector<std::string> out;
        for (const auto& p : list) out.push_back(p.codeRM.value_or("?"));
        return out;
    };
    // Two empty lists are equal as well, so the rows found by name and by member search are added
    // up to show that the comparisons had something to compare.
    size_t found = 0;
    for (const auto& term : kTerms) {
        SCOPED_TRACE(term);
        // The cashier's live list: LIKE, five a page.
        EXPECT_EQ(codes(products.getPageByCodeAndNegotiable(term, 5, 0)), plainProducts("code", "LIKE", term, 5));
        EXPECT_EQ(codes(products.getPageByNameFullSize25AndNegotiable(term, 5, 0)),
                  plainProducts("name_full_size_25", "LIKE", term, 5));
        // The finder's table: ILIKE, whatever the case.
        EXPECT_EQ(codes(products.getPageByCodeJoinToFindUnitAndImageUrl(term, 20, 0)),
                  plainProducts("code", "ILIKE", term, 20));
        const auto byName = codes(products.getPageByNameFullSize25JoinToFindUnitAndImageUrl(term, 20, 0));
        EXPECT_EQ(byName, plainProducts("name_full_size_25", "ILIKE", term, 20));
        found += byName.size();

        std::vector<std::string> memberIds;
        // Here the page comes before the term. The reference statement has no LIMIT, so the page
        // of 20 must stay larger than the number of members in the fixture, which is six.
        for (const auto& member : members.getCustomerByFilter(20, 0, term)) {
            memberIds.push_back(std::to_string(customerOf(member).id()));
        }
        EXPECT_EQ(memberIds, plainMembers(term));
        found += memberIds.size();
    }
    // The sum has to exceed the 32 terms, which is more than one row per term on average.
    EXPECT_GT(found, kTerms.size()) << "the fixture holds the terms";

    // A few by hand: the case counts for ILIKE only, and a typed "%" or "_" is itself.
    EXPECT_EQ(codes(products.getPageByNameFullSize25JoinToFindUnitAndImageUrl("G", 20, 0)),
              (std::vector<std::string>{"ABC-100", "abc_200"}));
    // Of the two green teas only 'Green Tea 500ml' holds a capital G, so the live list leaves out
    // abc_200, which the finder's table returned for the same term.
    EXPECT_EQ(codes(products.getPageByNameFullSize25AndNegotiable("G", 5, 0)), (std::vector<std::string>{"ABC-100"}));
    // As a wildcard "_" would match every code that is not empty. Taken literally it leaves the
    // one code with an underscore.
    EXPECT_EQ(codes(products.getPageByCodeJoinToFindUnitAndImageUrl("_", 20, 0)),
              (std::vector<std::string>{"abc_200"}));
    // Product 10, '醤油 廃番', holds the character too and is left out because it is deleted. The
    // three others come in the order of their codes.
    EXPECT_EQ(codes(products.getPageByNameFullSize25JoinToFindUnitAndImageUrl("醤", 20, 0)),
              (std::vector<std::string>{"4901234567890", "4901234567891", "4909876543210"}));
}

// Without the function (a database where it could not be made) a short term
// is still searched, by the plain LIKE, and finds the same.
TEST_F(ShortTermSearchTest, WithoutTheFunctionShortTermsAreSearchedPlainly) {
    // CASCADE takes along what depends on the function. The check on the next line makes sure that
    // the index is really gone, since the search would give the same rows with it and the test
    // would then show nothing.
    store.exec("DROP FUNCTION public.register_short_substrings(text) CASCADE");
    EXPECT_TRUE(store.rows("SELECT to_regclass('idx_products_code_short') IS NULL AS gone")[0]["gone"]);
    // Built after the drop, so this repository object has not met the database with the function
    // in it.
    LocalProductRepositoryImpl products(store.registry);
    const auto found = products.getPageByNameFullSize25JoinToFindUnitAndImageUrl("醤油", 20, 0);
    // Products 1 and 2 hold '醤油'. Product 3 has the first character alone and product 10 is
    // deleted. The assertion stops the test before the elements below are read from a shorter
    // list.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].codeRM, "4901234567890");
    std::vector<int64_t> ids;
    for (const auto& member : LocalSearchCustomerRepositoryImpl(store.registry).getCustomerByFilter(20, 0, "山")) {
        ids.push_back(customerOf(member).id());
    }
    // '山田 太郎' has the character at the start of the name and '中山' at the end, so both positions
    // are searched.
    EXPECT_EQ(ids, (std::vector<int64_t>{1, 5}));
}

// Each index a plan reads, and each table it reads whole.
void collectScans(const Json& plan, std::set<std::string>& indexes, std::set<std::string>& walked) {
    const std::string node = plan.value("Node Type", "");
    // A bitmap plan names its index in the Bitmap Index Scan node below the Bitmap Heap Scan, so
    // it is picked up when the recursion reaches that child.
    if (plan.contains("Index Name")) indexes.insert(plan["Index Name"].get<std::string>());
    // An index scan without a condition reads the index from end to end, for instance to get rows
    // in its order, and filters as it goes. That costs as much as a walk of the table, so it is
    // entered in `walked` under the index's name.
    const bool indexWalkedWhole = (node == "Index Scan" || node == "Index Only Scan") && !plan.contains("Index Cond");
    if (node == "Seq Scan") walked.insert(plan.value("Relation Name", "?"));
    if (indexWalkedWhole) walked.insert(plan.value("Index Name", "?"));
    // A leaf has no "Plans" entry; the empty array used in its place ends the recursion.
    for (const auto& child : plan.value("Plans", Json::array())) collectScans(child, indexes, walked);
}

// What one plan reads. Sets are enough, since the tests ask whether a name occurs and not how
// often.
struct Explained {
    std::set<std::string> indexes;
    // Holds table names from sequential scans and index names from index scans without a
    // condition, so a check may look for either kind.
    std::set<std::string> walked;
};

// The value each placeholder of a search statement takes for `term`: the
// contains-pattern after a LIKE, the term itself in lower(), a page of 20
// from the start otherwise.
std::vector<Json> valuesFor(const std::string& statement, const std::string& term) {
    std::vector<Json> values;
    // One value is added for each "$" in the text, in order of appearance. This fits statements
    // that number their placeholders $1, $2 and so on from left to right and use each one once.
    for (size_t at = statement.find('$'); at != std::string::npos; at = statement.find('$', at + 1)) {
        // Eight characters are enough for the longest text looked for, "OFFSET " with seven. A
        // placeholder nearer to the start takes what there is: at position 3 the first three
        // characters.
        const std::string before = statement.substr(at >= 8 ? at - 8 : 0, at >= 8 ? 8 : at);
        // ILIKE ends in the same five characters, so this branch serves both operators.
        if (before.ends_with("LIKE ")) {
            values.emplace_back(WhereBuilder::literalContainsPattern(term));
        } else if (before.ends_with("lower(")) {
            values.emplace_back(term);
        } else if (before.ends_with("OFFSET ")) {
            values.emplace_back(0);
        } else {
            values.emplace_back(20);
        }
    }
    return values;
}

// The plan of the last statement the log names that holds `marker`, for `term`.
Explained explainLast(PostgresAccess& access, const std::string& log, const std::string& marker,
                      const std::string& term) {
    std::string statement;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        // Each further match overwrites the statement, which leaves the last one. The 7 below is
        // the length of "query: ", and the statement has to stand on a single log line to be taken
        // whole.
        const auto at = line.find("query: ");
        if (at != std::string::npos && line.find(marker) != std::string::npos) statement = line.substr(at + 7);
    }
    Explained out;
    // Empty sets would satisfy the checks that something was not walked, so a missing statement is
    // reported as a failure of its own.
    if (statement.empty()) {
        ADD_FAILURE() << "no statement with " << marker;
        return out;
    }
    const std::string prefix = PostgresAccess::kPlannedWithItsValues;
    // The prefix counts at the very start of the text. It is taken off the logged statement and
    // put in front of EXPLAIN, so that the plan is made for the actual term and not for an unknown
    // value.
    if (statement.starts_with(prefix)) statement = statement.substr(prefix.size());
    const auto rows = access.query(prefix + "EXPLAIN (FORMAT JSON) " + statement, {}, valuesFor(statement, term));
    const Json& cell = rows.at(0).at("QUERY PLAN");
    // The plan may arrive as text or as JSON already parsed, and both are accepted. EXPLAIN gives
    // an array with one element, whose "Plan" is the root node.
    const Json plan = cell.is_string() ? Json::parse(cell.get<std::string>()) : cell;
    collectScans(plan.at(0).at("Plan"), out.indexes, out.walked);
    return out;
}

// Enough rows that the planner weighs its indexes: a product or member term
// of one or two characters that few rows hold is looked up in the
// short-substring index, not found by walking the code's index or the table.
TEST(ShortTermSearchPlans, RareShortTermsGoThroughTheShortSubstringIndexes) {
    test::StoreDatabase store;
    // Out of 30000 products six codes end in Z (n = 3 gives '4900000000003Z') and 15 names begin
    // with '濃口醤油'; ten members are called '山田'. ANALYZE gives the planner the statistics to see
    // that these terms are rare.
    store.exec(
        "INSERT INTO resources (key, value) VALUES ('ko', '個');"
        "INSERT INTO ranks (id, discount_value, key, name) VALUES (1, 0, 1, 'レギュラー');"
        "INSERT INTO products (id, code, name_full_size_25, unit_type, price, tax_percentage) "
        "SELECT n, '49' || lpad(n::text, 11, '0') || CASE WHEN n % 5000 = 3 THEN 'Z' ELSE '' END,"
        " CASE WHEN n % 2000 = 1 THEN '濃口醤油 ' ELSE '商品 ' END || n, 'ko', 100, 8"
        " FROM generate_series(1, 30000) n;"
        "INSERT INTO customers (id, code, name, phone, name_kana, point) "
        "SELECT n, '2' || lpad(n::text, 12, '0'), CASE WHEN n % 3000 = 1 THEN '山田' ELSE '会員' END || n,"
        " '090' || lpad(n::text, 8, '0'), 'カイイン' || n, 0 FROM generate_series(1, 30000) n;"
        "INSERT INTO customers_rank_links (customer_id, rank_id) SELECT id, 1 FROM customers;"
        "ANALYZE products; ANALYZE customers");
    // The plans are asked for on the registry's own connection, the registry being what the
    // repositories are given too.
    auto& access = store.registry.get<PostgresAccess>();

    struct Case {
        const char* term;
        const char* column;
        bool live;  // the live list's LIKE, else the finder's ILIKE
        const char* index;
    };
    // The lower-case "z" can find the codes through ILIKE alone, as they hold a capital Z, while
    // "3Z" matches all six of them as typed.
    const std::vector<Case> cases = {
        {"醤", "name_full_size_25", false, "idx_products_name_full_size_25_short"},
        {"醤油", "name_full_size_25", false, "idx_products_name_full_size_25_short"},
        {"醤油", "name_full_size_25", true, "idx_products_name_full_size_25_short"},
        {"z", "code", false, "idx_products_code_short"},
        {"3Z", "code", true, "idx_products_code_short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.term) + " " + c.column + (c.live ? " LIKE" : " ILIKE"));
        // A new capture for each case, so that the last matching statement in the log belongs to
        // this case and not to an earlier one.
        test::LogCapture log;
        LocalProductRepositoryImpl products(store.registry);
        const std::string column = c.column;
        Explained plan;
        // The two searches are told apart in the log by their text: the live list's statement by
        // "select * from", the finder's by ILIKE.
        if (c.live) {
            if (column == "code") {
                products.getPageByCodeAndNegotiable(c.term, 5, 0);
            } else {
                products.getPageByNameFullSize25AndNegotiable(c.term, 5, 0);
            }
            plan = explainLast(access, log.text(), "select * from", c.term);
        } else {
            if (column == "code") {
                products.getPageByCodeJoinToFindUnitAndImageUrl(c.term, 20, 0);
            } else {
                products.getPageByNameFullSize25JoinToFindUnitAndImageUrl(c.term, 20, 0);
            }
            plan = explainLast(access, log.text(), "ILIKE", c.term);
        }
        EXPECT_TRUE(plan.indexes.contains(c.index));
        // Reading idx_products_code in order and filtering until the page is full would also give
        // sorted rows, but for a rare term it passes over nearly all the codes.
        EXPECT_FALSE(plan.indexes.contains("idx_products_code"));
        EXPECT_FALSE(plan.walked.contains("products"));
        // A trigram index works on groups of three characters, so a contains-pattern with one or
        // two gives it nothing to look up.
        for (const auto& index : plan.indexes) EXPECT_EQ(index.find("_trgm"), std::string::npos) << index;
    }

    for (const std::string term : {"山", "山田"}) {
        SCOPED_TRACE(term);
        test::LogCapture log;
        LocalSearchCustomerRepositoryImpl(store.registry).getCustomerByFilter(20, 0, term);
        // The member statement joins its conditions with OR, so every one of the four columns
        // needs its index: a single column without one would force a read of the whole table.
        const auto plan = explainLast(access, log.text(), "name_kana LIKE", term);
        for (const char* index : {"idx_customers_phone_short", "idx_customers_name_short", "idx_customers_code_short",
                                  "idx_customers_name_kana_short"}) {
            EXPECT_TRUE(plan.indexes.contains(index)) << index;
        }
        EXPECT_FALSE(plan.walked.contains("customers"));
        // Walking the primary key would deliver the members in id order while testing every row,
        // which is the table walk under another name.
        EXPECT_FALSE(plan.walked.contains("customers_pkey"));
        for (const auto& index : plan.indexes) EXPECT_EQ(index.find("_trgm"), std::string::npos) << index;
    }
}

}  // namespace
}  // namespace pos
