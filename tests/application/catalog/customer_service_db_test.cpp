/*
 * Seeds a test database with members, rank links and orders, then checks what member searches
 * list, in what order, and how they behave when a read fails. The plain search hides a database
 * error behind an empty list, while searchPage and the debtor searches throw it to the caller. The
 * debtor fixture builds on the member fixture, so its rows are added to members that already
 * exist. Failures are provoked by renaming a table halfway through a test, after any check that
 * needs it readable.
 */
#include "application/catalog/customer_service.h"

#include <map>
#include <string>
#include <vector>

#include "application/catalog/enter_money_customer_service.h"
#include "application/services_db_fixture.h"
#include "domain/core/database_error.h"
#include "platform/service_registry.h"

namespace pos {
namespace {

// 45 ranked members (ids 1..45) and a few whose texts matter.
class CustomerServiceTest : public test::ServicesDbTest {
protected:
    void SetUp() override {
        ServicesDbTest::SetUp();
        // Generated codes are M and 19 padded digits, so member 1 is M0000000000000000001 and the
        // term M10 can match none of them, just M101 to M104. Member 104 gets no rank link on
        // purpose: it matches several terms and must still be absent from the results.
        exec(
            "INSERT INTO ranks (id, discount_value, key, name) VALUES (1, 0, 1, 'レギュラー');"
            "INSERT INTO customers (id, code, name, name_kana, phone)"
            " SELECT n, 'M' || lpad(n::text, 19, '0'), '会員' || n, 'カイイン', '03' || lpad(n::text, 8, '0')"
            " FROM generate_series(1, 45) n;"
            "INSERT INTO customers (id, code, name, name_kana, phone) VALUES"
            "  (101, 'M101', '田中 一郎', 'タナカ イチロウ', '09011112222'),"
            "  (102, 'M102', '100%会員', 'ヒャク', '09012345678'),"
            "  (103, 'M103', '山_田', 'ヤマダ', NULL),"
            "  (104, 'M104', '無ランク', 'タナカ', '09000000000');"
            "INSERT INTO customers_rank_links (customer_id, rank_id)"
            " SELECT id, 1 FROM customers WHERE id <> 104");
    }

    CustomerService& members() { return service<CustomerService>(); }

    // Goes through search(), which also answers an empty list when the read fails. An empty result
    // here therefore does not prove by itself that nobody matched.
    std::vector<int64_t> ids(const std::optional<std::string>& term, int page = 0) {
        std::vector<int64_t> out;
        for (const auto& m : members().search(term, page)) out.push_back(m.id());
        return out;
    }
};

TEST_F(CustomerServiceTest, TermsAreNormalisedToTheFormMembersAreStoredIn) {
    struct Case {
        std::optional<std::string> term;
        std::vector<int64_t> expected;
    };
    // Each expected list depends on the seeded rows: 090 also occurs in the phone of member 104,
    // and 0901234 is part of 09012345678 alone. With the hyphen kept, 090-1234 matches no stored
    // phone.
    const Case cases[] = {
        {"０９０", {101, 102}},                // full-width digits search for 090; member 104 has no rank
        {"ﾀﾅｶ", {101}},                        // half-width kana search for タナカ
        {"090-1234", {}},                      // searched as typed
        {"0901234", {102}},     {"%", {102}},  // a typed wildcard finds only itself
        {"_", {103}},           {"M10", {101, 102, 103}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term.value_or("(none)"));
        EXPECT_EQ(ids(c.term), c.expected);
    }
}

TEST_F(CustomerServiceTest, PagesWithoutATermNeverRepeatOrSkipAMember) {
    std::vector<int64_t> seen;
    // A missing term and an empty one must both list every ranked member, 48 in all, which four
    // pages are enough to hold.
    for (const std::optional<std::string>& term : {std::optional<std::string>(), std::optional<std::string>("")}) {
        seen.clear();
        for (int page = 0; page < 4; ++page) {
            for (auto id : ids(term, page)) seen.push_back(id);
        }
        std::vector<int64_t> expected;
        for (int64_t n = 1; n <= 45; ++n) expected.push_back(n);
        // Kana order and id order both put these three after the 45 members named カイイン. Member 104
        // is left out for want of a rank.
        expected.insert(expected.end(), {101, 102, 103});
        EXPECT_EQ(seen, expected);
    }
}

TEST_F(CustomerServiceTest, AFailureGivesAnEmptyList) {
    // Shows that the list has rows while the table is there, so the empty lists below come from
    // the failed read and not from missing data.
    ASSERT_FALSE(ids(std::nullopt).empty());
    exec("ALTER TABLE customers RENAME TO customers_gone");
    EXPECT_TRUE(ids(std::nullopt).empty());
    EXPECT_TRUE(ids("090").empty());
}

// The finder tells a failed search from one that found no one.
TEST_F(CustomerServiceTest, TheFindersPagesLetAFailureThrough) {
    // Runs before the rename, because it needs a working table to show that finding nobody is an
    // empty page and not an exception.
    EXPECT_TRUE(members().searchPage("nobody", 0).empty());
    exec("ALTER TABLE customers RENAME TO customers_gone");
    EXPECT_THROW(members().searchPage("090", 0), DatabaseError);
    EXPECT_THROW(members().searchPage(std::nullopt, 0), DatabaseError);
}

TEST_F(CustomerServiceTest, PagesOfEqualNamesNeverRepeatOrSkipAMember) {
    // The 30 members share name and kana, so neither can order them and the id has to. They need
    // rank links as well, or the search would not list them.
    exec(
        "INSERT INTO customers (id, code, name, name_kana, phone)"
        " SELECT n, 'S' || n, '佐藤 花子', 'サトウ ハナコ', '0800000' || n FROM generate_series(201, 230) n;"
        "INSERT INTO customers_rank_links (customer_id, rank_id) SELECT n, 1 FROM generate_series(201, 230) n");
    std::vector<int64_t> seen;
    // At 20 a page the 30 rows come as 20, 10 and 0, so the third page also checks that nothing is
    // listed past the end.
    for (int page = 0; page < 3; ++page) {
        for (const auto& member : members().searchPage("佐藤", page)) seen.push_back(member.id());
    }
    std::vector<int64_t> expected;
    for (int64_t n = 201; n <= 230; ++n) expected.push_back(n);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(members().searchPage("佐藤", 0).size(), 20u);
}

// 120 members with incomplete orders (ids 201..320, codes D201..D320), the
// n-th with n % 4 + 1 of them beside a complete one; 250 and 251 share a kana
// name, and member 400 repeats the code D300.
class DebtorsTest : public CustomerServiceTest {
protected:
    void SetUp() override {
        CustomerServiceTest::SetUp();
        // The join with k keeps n % 4 + 1 rows for each member: 201 gets 2 incomplete orders, 203
        // gets 4 and 204 gets 1. The complete and initial orders must not raise those counts, and
        // M101, whose one order is complete, must not be listed. None of these members has a rank
        // link, so a debtor is listed without one.
        exec(
            "INSERT INTO customers (id, code, name, name_kana, phone)"
            " SELECT n, 'D' || n, '客' || n,"
            "  CASE WHEN n IN (250, 251) THEN 'オナジ' ELSE 'キャク' || lpad(n::text, 3, '0') END, '0' || n"
            " FROM generate_series(201, 320) n;"
            "INSERT INTO customers (id, code, name, name_kana) VALUES (400, 'D300', '重複', 'アア');"
            "INSERT INTO orders (user_code, pos_id, customer_code, status)"
            " SELECT 'U', gen_random_uuid(), 'D' || n, 'incomplete'"
            " FROM generate_series(201, 320) n, generate_series(1, 4) k WHERE k <= n % 4 + 1;"
            "INSERT INTO orders (user_code, pos_id, customer_code, status)"
            " SELECT 'U', gen_random_uuid(), 'D' || n, s FROM generate_series(201, 320) n,"
            " (VALUES ('complete'), ('initial')) v(s);"
            "INSERT INTO orders (user_code, pos_id, customer_code, status) VALUES"
            "  ('U', gen_random_uuid(), 'M101', 'complete')");
    }

    EnterMoneyCustomerService& unpaid() { return registry.get<EnterMoneyCustomerService>(); }
};

TEST_F(DebtorsTest, PagesListEachDebtorOnceWithItsCount) {
    // Both lookups must give the same object, so a caller that knows just the CustomerService
    // interface still reaches the debtor search under kEnterMoney.
    EXPECT_EQ(&registry.get<CustomerService>(ServiceRegistration::kEnterMoney), &unpaid());
    std::map<std::string, int64_t> counts;
    std::vector<int64_t> order;
    // 120 debtors at 10 a page fill pages 0 to 11, and page 12 must come back empty.
    for (int page = 0; page < 13; ++page) {
        SCOPED_TRACE(page);
        const auto rows = unpaid().searchDebtors(std::nullopt, page);
        EXPECT_EQ(rows.size(), page < 12 ? 10u : 0u);
        // The term narrows nothing; the page does.
        const auto sameRows = registry.get<CustomerService>(ServiceRegistration::kEnterMoney).search("D2", page);
        // Stops the test on a length mismatch, since the loop below indexes both lists together.
        // If D2 did narrow the search, D300 to D320 would be missing and the later pages would
        // differ.
        ASSERT_EQ(sameRows.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(sameRows[i].id(), rows[i].id());
            // emplace reports false when the code is already in the map, which catches a debtor
            // repeated on the same page or on an earlier one.
            EXPECT_TRUE(counts.emplace(rows[i].codeRM.value_or(""), rows[i].count).second)
                << rows[i].codeRM.value_or("") << " listed twice";
            order.push_back(rows[i].id());
        }
    }
    ASSERT_EQ(counts.size(), 120u);
    // Appended, not "D" + std::to_string(n): GCC 12 at -O3 takes that for an overlapping copy.
    for (int n = 201; n <= 320; ++n) EXPECT_EQ(counts[std::string("D").append(std::to_string(n))], n % 4 + 1) << n;
    // By kana name, then id: the two equal names sit together, the older first.
    EXPECT_EQ(std::vector<int64_t>(order.begin(), order.begin() + 2), (std::vector<int64_t>{250, 251}));
    // Once オナジ has put 250 and 251 in front, キャク201 is the lowest kana left. Member 400 would come
    // before them all with アア, so these positions also show that the repeated code D300 does not
    // bring that member to the top.
    EXPECT_EQ(order[2], 201);
}

// Unlike the plain member search, search() on the debtor service throws too, so a failed read is
// not mistaken for a store without debts.
TEST_F(DebtorsTest, AFailedReadReachesTheCaller) {
    exec("ALTER TABLE orders RENAME TO orders_gone");
    EXPECT_THROW(unpaid().searchDebtors(std::nullopt, 0), DatabaseError);
    EXPECT_THROW(registry.get<CustomerService>(ServiceRegistration::kEnterMoney).search(std::nullopt, 1),
                 DatabaseError);
}

}  // namespace
}  // namespace pos
