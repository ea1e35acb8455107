#include "application/catalog/customer_service.h"

#include <map>
#include <string>
#include <vector>

#include "application/catalog/enter_money_customer_service.h"
#include "application/services_db_fixture.h"
#include "platform/service_registry.h"
#include "support/log_capture.h"

namespace pos {
namespace {

// 45 ranked members (ids 1..45) and a few whose texts matter.
class CustomerServiceTest : public test::ServicesDbTest {
protected:
    void SetUp() override {
        ServicesDbTest::SetUp();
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
    for (const std::optional<std::string>& term : {std::optional<std::string>(), std::optional<std::string>("")}) {
        seen.clear();
        for (int page = 0; page < 4; ++page) {
            for (auto id : ids(term, page)) seen.push_back(id);
        }
        std::vector<int64_t> expected;
        for (int64_t n = 1; n <= 45; ++n) expected.push_back(n);
        expected.insert(expected.end(), {101, 102, 103});
        EXPECT_EQ(seen, expected);
    }
}

TEST_F(CustomerServiceTest, AFailureGivesAnEmptyList) {
    test::LogCapture log;
    exec("ALTER TABLE customers RENAME TO customers_gone");
    EXPECT_TRUE(ids(std::nullopt).empty());
    EXPECT_TRUE(ids("090").empty());
    EXPECT_NE(log.text().find("member search failed"), std::string::npos);
}

TEST_F(CustomerServiceTest, UnpaidOrdersListEachMemberOnceWithItsCount) {
    exec(
        "INSERT INTO orders (user_code, pos_id, customer_code, status) VALUES"
        "  ('U', gen_random_uuid(), 'M101', 'incomplete'), ('U', gen_random_uuid(), 'M102', 'incomplete'),"
        "  ('U', gen_random_uuid(), 'M101', 'incomplete'), ('U', gen_random_uuid(), 'M101', 'incomplete'),"
        "  ('U', gen_random_uuid(), 'M101', 'complete'), ('U', gen_random_uuid(), 'M103', 'initial')");
    auto& unpaid = registry.get<EnterMoneyCustomerService>();
    EXPECT_EQ(&registry.get<CustomerService>(ServiceRegistration::kEnterMoney), &unpaid);

    test::LogCapture log;
    const auto debtors = unpaid.searchDebtors();
    ASSERT_EQ(debtors.size(), 2u);
    std::map<std::string, int64_t> counts;
    for (const auto& d : debtors) counts[d.codeRM.value_or("")] = d.count;
    EXPECT_EQ(counts, (std::map<std::string, int64_t>{{"M101", 3}, {"M102", 1}}));
    EXPECT_NE(log.text().find("Number of duplicates found: 2"), std::string::npos);

    // The term and the page narrow nothing.
    EXPECT_EQ(registry.get<CustomerService>(ServiceRegistration::kEnterMoney).search("M102", 3).size(), 2u);

    exec("ALTER TABLE orders RENAME TO orders_gone");
    EXPECT_TRUE(unpaid.searchDebtors().empty());
}

}  // namespace
}  // namespace pos
