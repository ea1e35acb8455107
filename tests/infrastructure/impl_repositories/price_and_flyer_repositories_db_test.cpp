// Negotiated member prices and the day's flyers, as the checkout prices a
// member's cart with them.
#include <gtest/gtest.h>

#include "domain/core/state_error.h"
#include "infrastructure/impl_repositories/flyer_repository_impl.h"
#include "infrastructure/impl_repositories/local_strategy_product_repository_impl.h"
#include "platform/service_registry.h"
#include "store_database.h"

namespace pos {
namespace {

// The stored wall-clock time, "yyyy-MM-dd HH:mm", whatever zone the value carries.
std::string wallClock(const std::optional<DateTime>& time) {
    // A missing time becomes a word no formatted time can equal, so a comparison with an expected
    // time fails plainly instead of reading an empty optional.
    if (!time) return "none";
    const auto p = time->parts();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", p.year, p.month, p.day, p.hour, p.minute);
    return text;
}

// Rows are written with plain SQL and read back through the repository, so what the reads answer
// does not depend on the repository's own insert.
class NegotiatedPriceRepositoryTest : public ::testing::Test {
protected:
    // A negotiated price stored as another register would store it.
    void price(const std::string& customer, const std::string& product, int64_t newPrice, const std::string& time,
               int64_t count = 0) {
        // Each bind call hands back the piece of SQL that stands for its value, which is why the
        // calls sit inside the text at the place where the value belongs.
        Statement s;
        s.text =
            "INSERT INTO strategy_products (created_strategy_user_code, new_price, product_code, customer_code, "
            "created_strategy_store_code, created_time, count) VALUES ('100000000000001', " +
            s.bind(newPrice) + ", " + s.bind(product) + ", " + s.bind(customer) + ", 'S001', " + s.bind(time) + ", " +
            s.bind(count) + ")";
        store.registry.get<PostgresAccess>().query(s);
    }

    // Keeps the order of the list, so comparing the pairs checks the order of the answer as well
    // as its content.
    static std::vector<std::pair<std::string, int64_t>> pricesOf(const std::vector<StrategyProductDto>& list) {
        std::vector<std::pair<std::string, int64_t>> out;
        for (const auto& p : list) out.emplace_back(p.productCode(), p.newPrice());
        return out;
    }

    // Must stay declared before the repository: members are initialised in declaration order, and
    // the repository takes this store's registry.
    test::StoreDatabase store;
    LocalStrategyProductRepositoryImpl prices{store.registry};
};

TEST_F(NegotiatedPriceRepositoryTest, TheNewestPriceOfAMemberWins) {
    price("M1", "A", 900, "2024-04-01 10:00:00");
    price("M1", "A", 850, "2024-04-01 11:00:00");
    // Written last but dated earliest, so a read that went by insertion order would answer 800
    // instead of 850.
    price("M1", "A", 800, "2024-03-01 12:00:00");
    // Newer than any price of M1, so a read that forgot the customer would answer 700.
    price("M2", "A", 700, "2024-04-02 09:00:00");
    const auto latest = prices.getLatestByProductCodeAndCustomerCode("M1", "A");
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->newPrice(), 850);
    EXPECT_EQ(wallClock(latest->createdTime()), "2024-04-01 11:00");
    // A UUID in text form has 32 hex digits and 4 hyphens, 36 characters.
    EXPECT_EQ(latest->uuid()->size(), 36u);
    EXPECT_EQ(prices.getLatestByProductCodeAndCustomerCode("M3", "A"), std::nullopt);
    // The customer code comes first.
    EXPECT_EQ(prices.getLatestByProductCodeAndCustomerCode("A", "M1"), std::nullopt);
}

TEST_F(NegotiatedPriceRepositoryTest, ACartsProductsTakeTheirNewestPrices) {
    price("M1", "A", 900, "2024-04-01 10:00:00");
    price("M1", "A", 850, "2024-04-01 11:00:00");
    price("M1", "C", 300, "2024-04-01 09:00:00");
    price("M1", "D", 100, "2024-04-01 09:00:00");
    price("M2", "B", 500, "2024-04-01 09:00:00");
    // A has two prices and answers with the 11:00 one, 850. B is priced for M2 only and drops out,
    // and D is priced but not asked for. The request is C, B, A while the answer is A, C, so the
    // order of the request is not kept.
    EXPECT_EQ(pricesOf(prices.getListByCustomerCodeAndProductInListProductCode("M1", {"C", "B", "A"})),
              (std::vector<std::pair<std::string, int64_t>>{{"A", 850}, {"C", 300}}));
    EXPECT_TRUE(prices.getListByCustomerCodeAndProductInListProductCode("M2", {"A", "C"}).empty());
    // A code that reads like SQL is only a value.
    EXPECT_TRUE(prices.getListByCustomerCodeAndProductInListProductCode("M1", {"A' OR '1'='1"}).empty());
}

TEST(NegotiatedPriceRepositoryWithoutDatabase, EmptyListsSendNoStatement) {
    ServiceRegistry registry;  // no connection: any statement would fail
    LocalStrategyProductRepositoryImpl prices(registry);
    EXPECT_TRUE(prices.getListByCustomerCodeAndProductInListProductCode("M1", {}).empty());
    EXPECT_TRUE(prices.updateIncreaseCount({}).empty());
}

TEST_F(NegotiatedPriceRepositoryTest, AStoredPriceGetsItsIdFromTheDatabaseAndKeepsItsTime) {
    // The time is passed apart from the fields and no id is given, so the id checked below can
    // only have come from storing the price.
    const auto made = StrategyProductDto::create({.createdStrategyStoreCodeRM = "S001",
                                                  .createdStrategyUserCodeRM = "100000000000001",
                                                  .customerCodeRM = "M1",
                                                  .newPriceRM = 480,
                                                  .productCodeRM = "A"},
                                                 DateTime::local(2024, 4, 1, 10, 30));
    const auto stored = prices.insert(made);
    ASSERT_TRUE(stored.uuid());
    EXPECT_EQ(stored.uuid()->size(), 36u);
    EXPECT_EQ(wallClock(stored.createdTime()), "2024-04-01 10:30");
    EXPECT_EQ(prices.getLatestByProductCodeAndCustomerCode("M1", "A")->uuid(), stored.uuid());

    // Made after the first insert, so that storing the same customer, product and time again
    // breaks the index. The insert then has no stored row to answer with and throws a StateError.
    store.exec("CREATE UNIQUE INDEX one_price_a_time ON strategy_products (customer_code, product_code, created_time)");
    try {
        prices.insert(made);
        FAIL() << "a conflicting insert answered a price";
    } catch (const StateError& e) {
        EXPECT_STREQ(e.what(), "No element");
    }
}

TEST_F(NegotiatedPriceRepositoryTest, EachSaleAtANegotiatedPriceRaisesItsCount) {
    price("M1", "A", 900, "2024-04-01 10:00:00", 0);
    price("M1", "B", 500, "2024-04-01 10:00:00", 4);
    // Both are read before the update and keep their old counts, 0 for A and 4 for B, which the
    // checks further down build on.
    const auto a = *prices.getLatestByProductCodeAndCustomerCode("M1", "A");
    const auto b = *prices.getLatestByProductCodeAndCustomerCode("M1", "B");
    // Passed as B, A to show that the answer follows the order of the argument: B goes from 4 to
    // 5, A from 0 to 1.
    const auto counted = prices.updateIncreaseCount({b, a});
    ASSERT_EQ(counted.size(), 2u);
    EXPECT_EQ(counted[0].productCode(), "B");
    EXPECT_EQ(counted[0].count(), 5);
    EXPECT_EQ(counted[1].count(), 1);
    // Counting a sale must not touch the creation time, because the newest price is chosen by it.
    EXPECT_EQ(counted[1].createdTime(), a.createdTime());
    EXPECT_EQ(counted[1].uuid(), a.uuid());
    EXPECT_EQ(prices.getLatestByProductCodeAndCustomerCode("M1", "A")->count(), 1);
    EXPECT_EQ(prices.getLatestByProductCodeAndCustomerCode("M1", "B")->count(), 5);

    // A price never stored has no id: nothing in the table moves.
    auto unsaved = a;
    // The copy still has count 0 from before the update. The answer raises it to 1 in memory, but
    // the table's sum stays 1 + 5 = 6.
    unsaved.uuidRM.reset();
    EXPECT_EQ(prices.updateIncreaseCount({unsaved})[0].count(), 1);
    EXPECT_EQ(store.rows("SELECT sum(count) AS n FROM strategy_products")[0]["n"], 6);
}

TEST_F(NegotiatedPriceRepositoryTest, ContractListIsNewestFirstFifteenAPage) {
    store.exec(
        "INSERT INTO products (id, code, name_full_size_14, price, tax_percentage) "
        "SELECT n, 'P' || lpad(n::text, 2, '0'), '商品' || n, 1000, 10 FROM generate_series(1, 17) n");
    // Product Pn was negotiated on day n; P01 also earlier at another price.
    for (int n = 1; n <= 17; ++n) {
        // Pads to two digits as lpad does in the products insert above, because the codes must be
        // equal for a price to find its product. Day n costs 100 * n, so P17 costs 1700.
        const std::string code = std::string("P") + (n < 10 ? "0" : "") + std::to_string(n);
        price("M1", code, int64_t{100} * n,
              "2024-04-" + std::string(n < 10 ? "0" : "") + std::to_string(n) + " 12:00:00");
    }
    // The older of P01's two prices. P01 must appear once, at 100 from 1 April, and not a second
    // time at 5.
    price("M1", "P01", 5, "2024-03-01 12:00:00");
    // Dated after all the others, so it would head the list if prices without a product were let
    // in.
    price("M1", "GONE", 5, "2024-05-01 12:00:00");  // no products row
    price("M2", "P03", 5, "2024-05-01 12:00:00");

    // Asks for 5 and gets 15, so the size argument does not set the page. Newest first, the first
    // page runs from P17 down to P03.
    const auto first = prices.getListStrategyProductByCustomerCode("M1", 5, 0);
    ASSERT_EQ(first.size(), 15u);
    EXPECT_EQ(first[0].productCode(), "P17");
    EXPECT_EQ(first[0].nameFullSize14(), "商品17");
    EXPECT_EQ(first[0].newPrice(), 1700);
    // The offset does count: skipping 15 of the 17 products leaves P02 and P01.
    const auto second = prices.getListStrategyProductByCustomerCode("M1", 15, 15);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].productCode(), "P02");  // the 16th newest product
    EXPECT_EQ(second[1].productCode(), "P01");
    EXPECT_EQ(second[1].newPrice(), 100);
    EXPECT_EQ(wallClock(second[1].createdTime()), "2024-04-01 12:00");
}

class FlyerRepositoryTest : public ::testing::Test {
protected:
    // Start and end set the period of use; the release period is fixed to the whole of 2024. The
    // product and store codes are stored as JSON arrays in text, which the repository has to turn
    // into lists.
    void flyer(int id, const std::string& templ, const std::string& start, const std::string& end) {
        Statement s;
        s.text =
            "INSERT INTO flyers (id, name, start_of_release_date, end_of_release_date, start_of_use_date, "
            "end_of_use_date, description, flyer_template, flyer_type, code, status, applicable_product_codes, "
            "applicable_store_codes) VALUES (" +
            s.bind(id) + ", 'セール', '2024-01-01', '2024-12-31', " + s.bind(start) + ", " + s.bind(end) + ", '', " +
            s.bind(templ) + ", 'store', 'FLY', 'active', '[\"4901111111111\"]', '[\"S001\"]')";
        store.registry.get<PostgresAccess>().query(s);
    }

    test::StoreDatabase store;
    FlyerRepositoryImpl flyers{store.registry};
};

TEST_F(FlyerRepositoryTest, FlyersValidOnTheDayOnePerTemplate) {
    flyer(1, "a", "2024-04-10 00:00:00", "2024-04-20 00:00:00");  // starts exactly at the day's 00:00
    flyer(2, "b", "2024-04-01 00:00:00", "2024-04-10 00:00:00");  // ends exactly at the day's 00:00
    flyer(4, "c", "2024-04-01 00:00:00", "2024-04-30 00:00:00");
    flyer(3, "c", "2024-04-02 00:00:00", "2024-04-30 00:00:00");  // same template, lower id
    flyer(5, "a", "2024-04-09 23:59:00", "2024-04-10 00:01:00");
    std::vector<int64_t> ids;
    // The time asked for is 18:45, yet flyer 5, which ended at 00:01 that day, is in the answer:
    // flyers are compared with the day's 00:00. Flyers 1 and 2 touch that moment with one end and
    // are left out, so both bounds are strict.
    for (const auto& f : flyers.getBetweenStartOfUseDateAndEndOfUseDate(DateTime::local(2024, 4, 10, 18, 45))) {
        ids.push_back(f.idRM);
        EXPECT_EQ(f.applicableProductCodesRM, (std::vector<std::string>{"4901111111111"}));
    }
    // Flyers 3 and 4 share template c and the lower id stays, although 4 was stored first. The
    // order 5, 3 is that of the templates a and c, not of the ids.
    EXPECT_EQ(ids, (std::vector<int64_t>{5, 3}));
    EXPECT_TRUE(flyers.getBetweenStartOfUseDateAndEndOfUseDate(DateTime::local(2025, 1, 1)).empty());
}

}  // namespace
}  // namespace pos
