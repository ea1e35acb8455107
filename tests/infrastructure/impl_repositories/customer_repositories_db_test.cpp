// Members as the checkout, the member finder and the unpaid-orders lookup
// read them, and the point balance a sale writes.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>

#include "domain/core/not_implemented_error.h"
#include "infrastructure/impl_repositories/local_customer_repository_impl.h"
#include "infrastructure/impl_repositories/local_search_customer_repository_impl.h"
#include "infrastructure/impl_repositories/rank_repository_impl.h"
#include "store_database.h"

namespace pos {
namespace {

class CustomerRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        store.exec(
            "INSERT INTO ranks (id, discount_value, key, name) VALUES (1, 0, 1, 'ワカバ'), (2, 3, 3, 'ヒマワリ'),"
            "  (3, 0, NULL, '未設定');"
            // The rank column and the link differ on purpose: lookups read the column, searches the link.
            "INSERT INTO customers (id, code, name, name_kana, phone, rank, point, dob) VALUES "
            "  (1, 'M0001', '山田 太郎', 'ヤマダ タロウ', '09011112222', 2, 100, '1980-05-01'),"
            "  (2, 'M0002', '鈴木 花子', 'スズキ ハナコ', '0312345678', 1, 10, NULL),"
            "  (3, 'M0003', '佐藤 次郎', 'サトウ ジロウ', '0452223333', 1, NULL, NULL),"
            "  (4, 'M0004', '田中 三郎', 'タナカ サブロウ', '0663334444', 1, 0, NULL);"
            "INSERT INTO customers_rank_links (customer_id, rank_id) VALUES (1, 1), (3, 99), (4, NULL);");
    }

    test::StoreDatabase store;
};

TEST_F(CustomerRepositoryTest, OnlyAMemberLinkedToAnExistingRankIsFound) {
    struct Case {
        const char* name;
        std::string code;
        int64_t id;
        bool found;
    };
    const std::vector<Case> cases = {
        {"linked to a rank", "M0001", 1, true},
        {"no rank link", "M0002", 2, false},
        {"link names a missing rank", "M0003", 3, false},
        {"link without rank", "M0004", 4, false},
        {"unknown", "M9999", 99, false},
    };
    for (bool enterMoney : {false, true}) {
        std::unique_ptr<LocalCustomerRepository> customers =
            enterMoney ? std::make_unique<LocalEnterMoneyCustomerRepositoryImpl>(store.registry)
                       : std::make_unique<LocalCustomerRepositoryImpl>(store.registry);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (enterMoney ? " (enter money)" : ""));
            if (!c.found) {
                EXPECT_THROW(customers->getByCode(c.code), NotFoundCustomerByBarcodeException);
                EXPECT_THROW(customers->getById(c.id), NotFoundCustomerByIdException);
                continue;
            }
            for (const auto& member : {customers->getByCode(c.code), customers->getById(c.id)}) {
                EXPECT_EQ(member.codeRM, c.code);
                EXPECT_EQ(member.rankRM, 2);  // the customer's own rank column
                EXPECT_EQ(member.pointRM, 100);
            }
        }
    }
}

TEST_F(CustomerRepositoryTest, PointsChangeRelativeToWhatTheSaleRead) {
    LocalCustomerRepositoryImpl customers(store.registry);
    const auto member = customers.getByCode("M0001");  // read with 100 points
    // Another register adds 50 points meanwhile.
    store.exec("UPDATE customers SET point = point + 50 WHERE id = 1");
    const auto updated = customers.updatePoint(member, 130);  // this sale: +30
    EXPECT_EQ(updated.pointRM, 180);
    EXPECT_EQ(store.rows("SELECT point FROM customers WHERE id = 1")[0]["point"], 180);
    EXPECT_EQ(updated.codeRM, "M0001");
    EXPECT_EQ(updated.dobRM, std::nullopt);  // the record's copy has no date of birth

    // A balance never stored counts as 0.
    CustomerDto noPoints;
    noPoints.idRM = 3;
    EXPECT_EQ(customers.updatePoint(noPoints, 25).pointRM, 25);
    EXPECT_EQ(store.rows("SELECT point FROM customers WHERE id = 3")[0]["point"], 25);
}

TEST_F(CustomerRepositoryTest, PointUpdateKeepsTheRecordKindAndToleratesAMemberWithoutId) {
    LocalEnterMoneyCustomerRepositoryImpl customers(store.registry);
    EnterMoneyCustomerDto debtor;
    debtor.idRM = 2;
    debtor.pointRM = 10;
    debtor.count = 3;
    const auto updated = customers.updatePoint(debtor, 4);
    static_assert(std::is_same_v<decltype(updated), const EnterMoneyCustomerDto>);
    EXPECT_EQ(updated.pointRM, 4);
    EXPECT_EQ(updated.count, 0);
    EXPECT_EQ(store.rows("SELECT point FROM customers WHERE id = 2")[0]["point"], 4);

    CustomerDto withoutId;
    withoutId.pointRM = 7;
    EXPECT_EQ(customers.updatePoint(withoutId, 9).pointRM, 9);
    EXPECT_TRUE(store.rows("SELECT id FROM customers WHERE point = 9").empty());
}

class MemberSearchTest : public CustomerRepositoryTest {
protected:
    void SetUp() override {
        CustomerRepositoryTest::SetUp();
        // 21 more members, every third without a rank link.
        store.exec(
            "INSERT INTO customers (id, code, name, phone, rank) "
            "SELECT 100 + n, 'K' || lpad(n::text, 3, '0'), '会員 ' || n, '080' || lpad(n::text, 8, '0'), 1 "
            "FROM generate_series(1, 21) n;"
            "INSERT INTO customers_rank_links (customer_id, rank_id) "
            "SELECT 100 + n, 2 FROM generate_series(1, 21) n WHERE n % 3 <> 0;");
    }

    static std::vector<int64_t> ids(const std::vector<CustomerEntity>& list) {
        std::vector<int64_t> out;
        for (const auto& c : list) out.push_back(customerOf(c).id());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(MemberSearchTest, PagesOfTwentyKeepOnlyRankedMembersWithTheLinksRank) {
    for (bool enterMoney : {false, true}) {
        SCOPED_TRACE(enterMoney ? "enter money" : "plain");
        std::unique_ptr<LocalSearchCustomerRepositoryImpl> search =
            enterMoney ? std::make_unique<LocalEnterMoneySearchCustomerRepositoryImpl>(store.registry)
                       : std::make_unique<LocalSearchCustomerRepositoryImpl>(store.registry);
        std::vector<CustomerEntity> all;
        std::set<int64_t> seen;
        for (int offset : {0, 20}) {
            const auto page = search->getCustomer(5, offset);
            EXPECT_LE(page.size(), 20u);
            for (const auto& member : page) {
                EXPECT_TRUE(seen.insert(customerOf(member).id()).second) << customerOf(member).id();
                EXPECT_EQ(std::holds_alternative<EnterMoneyCustomerDto>(member), enterMoney)
                    << "the form's record kind";
                all.push_back(member);
            }
        }
        // 25 members read; the searches take the link's rank id as it is, so
        // member 3, linked to a rank id without a row, stays beside member 1
        // and the 14 linked generated members.
        std::vector<int64_t> expected = {1, 3};
        for (int n = 1; n <= 21; ++n) {
            if (n % 3 != 0) expected.push_back(100 + n);
        }
        EXPECT_EQ(ids(all), expected);
        for (const auto& entity : all) {
            const auto& member = customerOf(entity);
            EXPECT_EQ(member.rankRM, member.id() == 1 ? 1 : member.id() == 3 ? 99 : 2) << member.id();
        }
    }
}

TEST_F(MemberSearchTest, FilterMatchesPhoneNameCodeOrKana) {
    LocalSearchCustomerRepositoryImpl search(store.registry);
    store.exec(
        "INSERT INTO customers (id, code, name, name_kana, phone) VALUES "
        "  (50, 'C090', '高橋', 'タカハシ', '0300000000'), (51, 'C051', '090 商事', NULL, NULL),"
        "  (52, 'C052', '伊藤', 'イトウ090', NULL), (53, 'C053', '渡辺', 'ワタナベ', '0312090000'),"
        "  (54, 'C054', '中村', 'ナカムラ', '0299999999'), (55, 'C055', '小林', NULL, '09055556666');"
        "INSERT INTO customers_rank_links (customer_id, rank_id) VALUES (50, 1), (51, 1), (52, 1), (53, 1), (54, 1);");
    // Member 55 matches by phone but has no rank link.
    EXPECT_EQ(ids(search.getCustomerByFilter(20, 0, "090")), (std::vector<int64_t>{1, 50, 51, 52, 53}));
    EXPECT_EQ(ids(search.getCustomerByFilter(20, 0, "タカ")), (std::vector<int64_t>{50}));
    EXPECT_TRUE(search.getCustomerByFilter(20, 0, "no such member").empty());

    // The unpaid-orders lookup's form finds the same members as its own records.
    const auto debtorsForm =
        LocalEnterMoneySearchCustomerRepositoryImpl(store.registry).getCustomerByFilter(20, 0, "090");
    EXPECT_EQ(ids(debtorsForm), (std::vector<int64_t>{1, 50, 51, 52, 53}));
    for (const auto& member : debtorsForm) {
        ASSERT_TRUE(std::holds_alternative<EnterMoneyCustomerDto>(member));
        EXPECT_EQ(std::get<EnterMoneyCustomerDto>(member).getRows()["debt"], 0);
    }
}

TEST_F(MemberSearchTest, EveryPageIsOneRoundTrip) {
    struct Case {
        const char* name;
        std::optional<std::string> term;
        int offset;
        size_t rows;
    };
    const std::vector<Case> cases = {
        {"no term, a full page", std::nullopt, 0, 13},
        {"no term, past the last member", std::nullopt, 100, 0},
        {"a term of three characters", "080", 0, 14},
        {"a term of one character", "会", 0, 14},
        {"a term of two characters, second page", "会員", 20, 0},
        {"a term nobody holds", "no such member", 0, 0},
    };
    auto& access = store.registry.get<PostgresAccess>();
    for (bool enterMoney : {false, true}) {
        std::unique_ptr<LocalSearchCustomerRepositoryImpl> search =
            enterMoney ? std::make_unique<LocalEnterMoneySearchCustomerRepositoryImpl>(store.registry)
                       : std::make_unique<LocalSearchCustomerRepositoryImpl>(store.registry);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (enterMoney ? " (enter money)" : ""));
            const auto read = [&] {
                return c.term ? search->getCustomerByFilter(20, c.offset, *c.term) : search->getCustomer(20, c.offset);
            };
            // The first read may prepare its statement, or ask once whether a
            // short term's index exists.
            read();
            const auto before = access.roundTrips();
            EXPECT_EQ(read().size(), c.rows);
            EXPECT_EQ(access.roundTrips() - before, 1u);
        }
    }
}

TEST_F(MemberSearchTest, AMemberTakesItsFirstLinksRankInIdOrder) {
    // Later links never count: member 2's first link has no rank and member
    // 4's none either, whatever follows them.
    store.exec(
        "INSERT INTO customers_rank_links (customer_id, rank_id) VALUES (1, 2), (2, NULL), (2, 2), (3, 1), (4, 2),"
        "  (101, 1), (101, 3)");
    LocalSearchCustomerRepositoryImpl search(store.registry);
    const auto ranks = [](const std::vector<CustomerEntity>& page) {
        std::vector<std::pair<int64_t, std::optional<int64_t>>> out;
        for (const auto& entity : page) out.emplace_back(customerOf(entity).id(), customerOf(entity).rankRM);
        return out;
    };
    const std::vector<std::pair<int64_t, std::optional<int64_t>>> expected = {{1, 1}, {3, 99}};
    EXPECT_EQ(ranks(search.getCustomerByFilter(20, 0, "M000")), expected);
    const auto firstPage = ranks(search.getCustomer(20, 0));
    ASSERT_GE(firstPage.size(), 3u);
    EXPECT_EQ(std::vector(firstPage.begin(), firstPage.begin() + 3),
              (std::vector<std::pair<int64_t, std::optional<int64_t>>>{{1, 1}, {3, 99}, {101, 2}}));
}

TEST_F(MemberSearchTest, DebtorsAreListedOncePerIncompleteOrder) {
    store.exec(
        "INSERT INTO orders (user_code, pos_id, customer_code, status) VALUES "
        "  ('S1', gen_random_uuid(), 'M0001', 'incomplete'), ('S1', gen_random_uuid(), 'M0001', 'incomplete'),"
        "  ('S1', gen_random_uuid(), 'M0001', 'complete'), ('S1', gen_random_uuid(), 'M0002', 'incomplete'),"
        "  ('S1', gen_random_uuid(), 'M0004', 'incomplete'), ('S1', gen_random_uuid(), 'K001', 'complete')");
    for (bool enterMoney : {false, true}) {
        std::unique_ptr<LocalSearchCustomerRepositoryImpl> search =
            enterMoney ? std::make_unique<LocalEnterMoneySearchCustomerRepositoryImpl>(store.registry)
                       : std::make_unique<LocalSearchCustomerRepositoryImpl>(store.registry);
        std::multimap<std::string, std::optional<int64_t>> ranks;
        for (const auto& debtor : search->getAllDebtors()) ranks.emplace(debtor.codeRM.value_or("?"), debtor.rankRM);
        // M0001 takes its link's rank; M0002 has no link and keeps the rank it
        // was read with; M0004's link has no rank.
        const std::multimap<std::string, std::optional<int64_t>> expected = {
            {"M0001", 1}, {"M0001", 1}, {"M0002", 1}, {"M0004", -1}};
        EXPECT_EQ(ranks, expected);
    }
}

TEST_F(MemberSearchTest, DebtorPagesCountEachCodesIncompleteOrdersOnce) {
    store.exec(
        "INSERT INTO orders (user_code, pos_id, customer_code, status) VALUES "
        "  ('S1', gen_random_uuid(), 'M0001', 'incomplete'), ('S1', gen_random_uuid(), 'M0001', 'incomplete'),"
        "  ('S1', gen_random_uuid(), 'M0001', 'complete'), ('S1', gen_random_uuid(), 'M0002', 'incomplete'),"
        "  ('S1', gen_random_uuid(), 'M0004', 'incomplete'), ('S1', gen_random_uuid(), 'K001', 'complete')");
    LocalEnterMoneySearchCustomerRepositoryImpl search(store.registry);
    struct Seen {
        int64_t count;
        std::optional<int64_t> rank;
        bool operator==(const Seen&) const = default;
    };
    std::map<std::string, Seen> seen;
    for (int offset = 0; offset < 4; offset += 2) {
        const auto page = search.getDebtors(2, offset);
        EXPECT_LE(page.size(), 2u);
        for (const auto& debtor : page) {
            EXPECT_TRUE(seen.emplace(debtor.codeRM.value_or("?"), Seen{debtor.count, debtor.rankRM}).second);
        }
    }
    // The ranks as getAllDebtors gives them: the link's, the stored one without
    // a link, -1 for a link without rank.
    const std::map<std::string, Seen> expected = {{"M0001", {2, 1}}, {"M0002", {1, 1}}, {"M0004", {1, -1}}};
    EXPECT_EQ(seen, expected);
}

TEST_F(CustomerRepositoryTest, RankIdOfAMembersLink) {
    LocalSearchCustomerRepositoryImpl search(store.registry);
    EXPECT_EQ(search.getRankIdByCustomerId(1), 1);
    EXPECT_EQ(search.getRankIdByCustomerId(3), 99);
    EXPECT_EQ(search.getRankIdByCustomerId(4), -1);
    EXPECT_THROW(search.getRankIdByCustomerId(2), NotFoundCustomerByCodeException);
}

TEST_F(CustomerRepositoryTest, MemberSearchServesNoPagedTableOperation) {
    LocalSearchCustomerRepositoryImpl search(store.registry);
    EXPECT_THROW(search.getPaginationData(Pagination{0, 20}, std::nullopt), NotImplementedError);
    EXPECT_THROW(search.getAllByQuery(BasicQuery()), NotImplementedError);
    EXPECT_THROW(search.countRecords(BasicQuery()), NotImplementedError);
    EXPECT_THROW(search.add(CustomerDto{}), NotImplementedError);
    EXPECT_THROW(search.update(CustomerDto{}), NotImplementedError);
}

TEST_F(CustomerRepositoryTest, RanksComeHighestKeyFirstAndKeylessLast) {
    std::vector<std::optional<int64_t>> keys;
    for (const auto& rank : RankRepositoryImpl(store.registry).getAllRanks()) keys.push_back(rank.keyRM);
    EXPECT_EQ(keys, (std::vector<std::optional<int64_t>>{3, 1, std::nullopt}));
    store.exec("DELETE FROM ranks");
    EXPECT_TRUE(RankRepositoryImpl(store.registry).getAllRanks().empty());
}

}  // namespace
}  // namespace pos
