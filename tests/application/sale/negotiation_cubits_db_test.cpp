/*
 * Drives the two holders of a price negotiation, one that sets a new price for a product and one
 * that lists a member's contract prices, against a real database. Both hand their reads to a store
 * worker, and the results reach the state when the test settles the loop. The first needs its
 * ranks and its seller read and a product chosen before a save can store anything. The second
 * loads pages of fifteen, newest first, and merges in prices negotiated meanwhile. Tables are
 * renamed to make a read or a save fail, and renamed back to show recovery.
 */
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "application/catalog/contract_unit_price_service.h"
#include "application/catalog/rank_service.h"
#include "application/sale/contract_unit_price_cubit.h"
#include "application/sale/list_price_cubit.h"
#include "application/sale/sale_db_fixture.h"
#include "domain/repositories/rank_repository.h"
#include "generated/s.h"
#include "platform/store_worker.h"
#include "support/test_loop.h"

namespace pos {
namespace {

// The negotiation's holders over a store's database: rice (49120011) at
// 1,000 yen, negotiable, a strategic price of 880, rank "1" with 3 % off for
// the member, the cashier (user 5) on the register of store S001.
class NegotiationCubitsTest : public test::SaleDbTest {
public:
    // Kept as a plain constant so that it serves both as a product code for the fixtures and as a
    // value to compare JSON against.
    static constexpr const char* kRice = "49120011";

    // These rows fix the numbers the tests expect: 1,000 yen less the rank's 3 % gives 970, while
    // 880 is reported as the strategic price. The user put on the register by addUserInfo is the
    // one loadSeller() later looks up, so the tests can make that lookup miss by changing the
    // user's id.
    void SetUp() override {
        SaleDbTest::SetUp();
        product(101, kRice, 1000);
        exec("UPDATE products SET max_discount_rate = 880, price_info_is_negotiation = true WHERE id = 101");
        exec("UPDATE ranks SET name = '1', discount_value = 3 WHERE id = 1");
        exec("UPDATE customers SET rank = 1 WHERE id = 7");
        service<PosService>().addUserInfo({.userId = 5});
    }

    // The holder with its ranks read and nothing more.
    std::unique_ptr<ListPriceCubit> unreadSeller() {
        // Building the holder already starts the rank read, so a test that wants unreadable ranks
        // must break the table before this point. The clock is shared with the test, which can
        // therefore set the time a price is stamped with.
        auto cubit = std::make_unique<ListPriceCubit>(
            ListPriceCubit::Services{std::make_shared<RankService>(registry.getShared<RankRepository>()),
                                     registry.getShared<StoreService>(), registry.getShared<StrategyProductService>(),
                                     registry.getShared<UserService>(), registry.getShared<PosService>(), clock,
                                     nullptr},
            BackgroundCalls(worker, loop));
        settle();
        return cubit;
    }

    std::unique_ptr<ListPriceCubit> listPrice() {
        auto cubit = unreadSeller();
        // The seller is a separate read that has to be asked for. Without it save() stores
        // nothing, so tests that save start from here and not from unreadSeller().
        cubit->loadSeller();
        settle();
        return cubit;
    }

    std::unique_ptr<ContractUnitPriceCubit> contractPrices() {
        // Nothing is settled here because the tests ask for the first page themselves.
        return std::make_unique<ContractUnitPriceCubit>(
            std::make_shared<ContractUnitPriceService>(registry.getShared<LocalStrategyProductRepository>()),
            BackgroundCalls(worker, loop));
    }

    // Lets the worker finish and brings its results back to the loop; until then the state shows
    // what was true at the call.
    void settle() { ASSERT_TRUE(loop->settle(*worker)); }

    std::vector<Json> storedPrices() {
        // The time is turned into text so that it can be compared to the second, and rows come
        // oldest first.
        return committed(
            "SELECT product_code, new_price, customer_code, created_strategy_user_code, created_strategy_store_code,"
            " to_char(created_time, 'YYYY-MM-DD HH24:MI:SS') AS created, count, store_id"
            " FROM strategy_products ORDER BY created_time, id");
    }

    std::shared_ptr<test::TestLoop> loop = std::make_shared<test::TestLoop>();
    std::shared_ptr<StoreWorker> worker = std::make_shared<StoreWorker>();
};

TEST_F(NegotiationCubitsTest, RanksAndReferencePricesOfTheChosenProduct) {
    auto cubit = listPrice();
    ASSERT_FALSE(cubit->state().isLoading);
    ASSERT_EQ(cubit->state().allRanks.size(), 1u);
    // The product has to be chosen before the check, which works out the prices from the chosen
    // product and the member's rank.
    cubit->setSelectedProrduct(stocked(kRice));
    cubit->checkDataAfterChangeProduct(member());
    EXPECT_EQ(cubit->state().maxPrice, 1000);
    EXPECT_EQ(cubit->state().priceForStrategic, 880);
    // 1,000 x 97 % = 970. This is the limit for the member's price, not the strategic 880: 969,
    // one yen under it, is answered with an error.
    EXPECT_EQ(cubit->state().priceForCustomer, 970);
    EXPECT_EQ(cubit->validationMessage("969"), S::current().error_pos_023());
    EXPECT_EQ(cubit->validationMessage("970"), "");

    // Without a product the prices go back to 0.
    cubit->deleteSelectedProduct();
    cubit->checkDataAfterChangeProduct(member());
    EXPECT_EQ(cubit->state().maxPrice, 0);
    EXPECT_EQ(cubit->state().priceForCustomer, 0);
}

// What of the seller could be read is published with the read's end; a part
// that cannot be read stays absent and the read still ends as loaded.
TEST_F(NegotiationCubitsTest, TheSellerReadIsPublishedWithWhatCouldBeRead) {
    // Each case undoes its own damage with the statement in `after`, so the next one starts from a
    // whole database. The two flags say which half of the seller must still be there, since one
    // half failing must not take the other with it.
    const struct {
        const char* name;
        const char* before;
        const char* after;
        bool user;
        bool store;
    } cases[] = {
        {"everything", "", "", true, true},
        {"the register's user gone", "UPDATE up_users SET id = 6 WHERE id = 5",
         "UPDATE up_users SET id = 5 WHERE id = 6", false, true},
        {"users unreadable", "ALTER TABLE up_users RENAME TO up_users_gone",
         "ALTER TABLE up_users_gone RENAME TO up_users", false, true},
        {"stores unreadable", "ALTER TABLE stores RENAME TO stores_gone", "ALTER TABLE stores_gone RENAME TO stores",
         true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.before) exec(c.before);
        auto cubit = unreadSeller();
        EXPECT_EQ(cubit->state().sellerRead, SellerRead::notRead);
        EXPECT_FALSE(cubit->state().seller);
        // Listening starts after the rank read has settled, so what is heard comes from
        // loadSeller() alone.
        std::vector<PriceNegotiationState> heard;
        Subscription listening = cubit->listen([&](const PriceNegotiationState& state) { heard.push_back(state); });
        cubit->loadSeller();
        settle();

        // The whole seller read is published in a single state, so a listener does not see the
        // user without the store or the other way round. The size must be asserted before back()
        // is used.
        ASSERT_EQ(heard.size(), 1u);
        const PriceNegotiationState& read = heard.back();
        EXPECT_EQ(read.sellerRead, SellerRead::loaded);
        EXPECT_FALSE(read.sellerOutcome.failed());
        ASSERT_TRUE(read.seller);
        EXPECT_EQ(read.seller->user.has_value(), c.user);
        if (c.user) {
            EXPECT_EQ(read.seller->user->userCodeRM, kCashierCode);
        }
        EXPECT_EQ(read.seller->store.has_value(), c.store);
        if (c.store) {
            EXPECT_EQ(read.seller->store->storeCodeRM, "S001");
        }
        // What was heard last is also what the holder keeps, so a late reader of the state sees
        // the same as a listener.
        EXPECT_EQ(cubit->state(), read);
        if (*c.after) exec(c.after);
    }
}

// A read that fails as a whole ends in the state with a catalog message;
// with no seller, a save stores nothing.
TEST_F(NegotiationCubitsTest, ASellerReadThatFailsIsPublishedWithItsMessage) {
    auto cubit = unreadSeller();
    // Choosing the product first rules it out as the reason the save below does nothing, and it
    // happens before listening so that it is not counted.
    cubit->setSelectedProrduct(stocked(kRice));
    std::vector<PriceNegotiationState> heard;
    Subscription listening = cubit->listen([&](const PriceNegotiationState& state) { heard.push_back(state); });
    // With the worker shut down the read cannot be handed over, and the failure is published
    // within the call itself. That is why no settle follows.
    worker->shutdown();
    cubit->loadSeller();

    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard.back().sellerRead, SellerRead::failed);
    EXPECT_EQ(heard.back().sellerOutcome.failure, S::current().general_error_message());
    EXPECT_FALSE(heard.back().seller);
    // The accessor can still be used after a failed read; it just has no user to give.
    EXPECT_FALSE(cubit->seller().user);
    // The price is readable and a product is chosen, so the missing seller is what stops this
    // save. It must not leave the saving flag set, or the dialog would wait for an answer that
    // does not come.
    cubit->save("980", member());
    EXPECT_FALSE(cubit->state().isLoadingUpdatePrice);
    EXPECT_TRUE(storedPrices().empty());
}

TEST_F(NegotiationCubitsTest, UnreadableRanksShowTheServerError) {
    // Renamed before the holder is built, because building it starts the rank read.
    exec("ALTER TABLE ranks RENAME TO ranks_gone");
    auto cubit = listPrice();
    // The loading flag must fall on failure as well as on success.
    EXPECT_FALSE(cubit->state().isLoading);
    EXPECT_EQ(cubit->state().ranksOutcome.failure, S::current().err_com_007());
    EXPECT_TRUE(cubit->state().allRanks.empty());
}

TEST_F(NegotiationCubitsTest, TwoPressesStoreOneNewPriceStampedNow) {
    auto cubit = listPrice();
    cubit->setSelectedProrduct(stocked(kRice));
    cubit->checkDataAfterChangeProduct(member());
    // The clock is moved after the holder was built, which shows that the stamp is taken at the
    // save and not at construction.
    clock->set(DateTime::local(2024, 3, 5, 14, 30).toTimePoint());

    // Three presses in two situations: the second comes while the first save is under way and is
    // dropped because of the flag, the third comes after the success and must not store the price
    // again.
    cubit->save("980", member());
    EXPECT_TRUE(cubit->state().isLoadingUpdatePrice);  // taken at the press
    cubit->save("980", member());
    settle();
    cubit->save("980", member());
    settle();

    EXPECT_TRUE(cubit->state().success);
    EXPECT_FALSE(cubit->state().isLoadingUpdatePrice);
    const auto rows = storedPrices();
    // One row for three presses. The later lines index rows[0], so the size has to be asserted.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["product_code"], kRice);
    EXPECT_EQ(rows[0]["new_price"], 980);
    EXPECT_EQ(rows[0]["customer_code"], kMember);
    EXPECT_EQ(rows[0]["created_strategy_user_code"], kCashierCode);
    EXPECT_EQ(rows[0]["created_strategy_store_code"], "S001");
    EXPECT_EQ(rows[0]["created"], "2024-03-05 14:30:00");
    EXPECT_EQ(rows[0]["count"], 0);
    EXPECT_EQ(rows[0]["store_id"], 1);
    // The holder keeps the row as stored, with the id it received, so that a caller can use the
    // new price without reading it back.
    ASSERT_TRUE(cubit->stored());
    EXPECT_EQ(cubit->stored()->newPrice(), 980);
    EXPECT_TRUE(cubit->stored()->uuid().has_value());
}

TEST_F(NegotiationCubitsTest, FailedSaveIsShownAndCanBeRepeated) {
    auto cubit = listPrice();
    cubit->setSelectedProrduct(stocked(kRice));
    // The seller and the ranks are already read, so the rename hits the save and nothing before
    // it.
    exec("ALTER TABLE strategy_products RENAME TO strategy_products_gone");
    cubit->save("990", member());
    settle();
    // A failure releases the saving flag without setting success; those two together are what lets
    // the same price be pressed again.
    EXPECT_FALSE(cubit->state().isLoadingUpdatePrice);
    EXPECT_FALSE(cubit->state().success);
    EXPECT_EQ(cubit->state().saveOutcome.failure, S::current().err_com_007());

    exec("ALTER TABLE strategy_products_gone RENAME TO strategy_products");
    cubit->save("990", member());
    settle();
    EXPECT_TRUE(cubit->state().success);
    // The repeated save must also clear the old failure, or the message would stay beside a stored
    // price. One row shows that the failed attempt left nothing behind.
    EXPECT_FALSE(cubit->state().saveOutcome.failed());
    EXPECT_EQ(storedPrices().size(), 1u);
}

TEST_F(NegotiationCubitsTest, NothingIsStoredWithoutProductOrReadablePrice) {
    auto cubit = listPrice();
    // No product is chosen yet, so a price that could be read still has nothing to belong to.
    cubit->save("980", member());
    settle();
    cubit->setSelectedProrduct(stocked(kRice));
    // The text must be a number as a whole: "9a" is not taken as 9.
    cubit->save("9a", member());
    settle();
    EXPECT_FALSE(cubit->state().success);
    EXPECT_TRUE(storedPrices().empty());
}

// Twenty contract prices of the member, one a minute from 08:00, so the
// newest (P20) comes first.
class ContractPricesTest : public NegotiationCubitsTest {
public:
    void SetUp() override {
        NegotiationCubitsTest::SetUp();
        // For i = 7 this gives product 207 with code P07, list price 700 and a negotiated 630 at
        // 08:07:00. The zero before a single digit keeps the codes two digits wide and the time
        // text valid.
        for (int i = 1; i <= 20; ++i) {
            // Appended: GCC 12 at -O3 takes `"P" + std::to_string(i)` for an overlapping copy.
            const std::string code = std::string(i < 10 ? "P0" : "P").append(std::to_string(i));
            product(200 + i, code, int64_t{100} * i);
            negotiated(code, int64_t{90} * i,
                       "2024-02-20 08:" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ":00");
        }
    }

    void negotiated(const std::string& code, int64_t price, const std::string& at) {
        // Writes straight to the table, past the holder, as a price stored elsewhere would be. A
        // test that wants the holder to know of it calls updateListData() as well. It adds a row
        // and leaves an older price of the same product in place.
        sql("INSERT INTO strategy_products (created_strategy_user_code, new_price, product_code,"
            " created_strategy_store_code, customer_code, created_time, count, store_id)"
            " VALUES ($1, $2, $3, 'S001', $4, $5::timestamp, 0, 1)",
            {std::string(kCashierCode), price, code, std::string(kMember), at});
    }

    static std::vector<std::string> codes(const ContractUnitPriceState& state) {
        // Keeps the order of the list, which the tests rely on for the newest and the oldest line.
        std::vector<std::string> result;
        for (const auto& price : state.contractUnitPrice) result.push_back(price.productCodeRM);
        return result;
    }
};

TEST_F(ContractPricesTest, PagesOfFifteenAndARefresh) {
    auto cubit = contractPrices();
    // With the last flag set the list starts over from the first page, here P20 down to P06. The
    // call further down with the middle flag set adds the next page behind it, P05 to P01.
    cubit->getContractUnitPrice(std::string(kMember), false, true);
    settle();
    ASSERT_EQ(cubit->state().contractUnitPrice.size(), 15u);
    EXPECT_EQ(codes(cubit->state()).front(), "P20");
    cubit->getContractUnitPrice(std::string(kMember), true);
    settle();
    const auto all = codes(cubit->state());
    ASSERT_EQ(all.size(), 20u);
    // The set drops repeats, so 20 distinct codes mean that no line was read twice or skipped
    // where the pages meet.
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), 20u);
    EXPECT_EQ(all.back(), "P01");
    // A refresh after both pages were read goes back to 15 lines and does not add to the 20.
    cubit->getContractUnitPrice(std::string(kMember), false, true);
    settle();
    EXPECT_EQ(cubit->state().contractUnitPrice.size(), 15u);

    // Clearing first makes sure that the read without a member is judged on its own result and not
    // on lines left over.
    cubit->clearData();
    settle();
    EXPECT_TRUE(cubit->state().contractUnitPrice.empty());
    cubit->getContractUnitPrice(std::nullopt, false, true);
    settle();
    EXPECT_TRUE(cubit->state().contractUnitPrice.empty());
}

TEST_F(ContractPricesTest, PriceNegotiatedOnThePageStaysThroughTheNextPage) {
    auto cubit = contractPrices();
    cubit->getContractUnitPrice(std::string(kMember), false, true);
    settle();
    // P03 is on the page not read yet; negotiated now, it is the member's newest.
    negotiated("P03", 250, "2024-03-01 09:00:00");
    // The holder cannot know the line, so it is put on top and the list grows from 15 to 16.
    cubit->updateListData(ContractProductDto{DateTime::local(2024, 3, 1, 9), 250, "P03", kMember, "商品P03"});
    EXPECT_EQ(codes(cubit->state()).front(), "P03");
    EXPECT_EQ(cubit->state().contractUnitPrice.size(), 16u);
    // P18, already shown, moves to the top; the list keeps its length.
    negotiated("P18", 1500, "2024-03-01 09:01:00");
    cubit->updateListData(ContractProductDto{DateTime::local(2024, 3, 1, 9, 1), 1500, "P18", kMember, "商品P18"});
    EXPECT_EQ(cubit->state().contractUnitPrice.size(), 16u);
    EXPECT_EQ(codes(cubit->state()).front(), "P18");
    // The line carries the new price of 1,500 and not the 1,620 (90 x 18) it was first read with.
    EXPECT_EQ(cubit->state().contractUnitPrice.front().newPriceRM, 1500);

    cubit->getContractUnitPrice(std::string(kMember), true);
    settle();
    const auto all = codes(cubit->state());
    EXPECT_EQ(all.size(), 20u);
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), 20u) << ::testing::PrintToString(all);
}

// A price negotiated while a refresh is still reading: the refresh's page
// lists it already, and the price lands after it, so it stays one line.
TEST_F(ContractPricesTest, PriceNegotiatedDuringARefreshIsListedOnce) {
    auto cubit = contractPrices();
    cubit->getContractUnitPrice(std::string(kMember), false, true);
    settle();
    negotiated("P03", 250, "2024-03-01 09:00:00");
    // Left unsettled on purpose: the update on the next line has to reach the holder while this
    // refresh is still open. The row is in the table before the read starts, so the page brings
    // P03 as well.
    cubit->getContractUnitPrice(std::string(kMember), false, true);
    cubit->updateListData(ContractProductDto{DateTime::local(2024, 3, 1, 9), 250, "P03", kMember, "商品P03"});
    settle();

    const auto shown = codes(cubit->state());
    // The page is P03 and P20 to P07, which is 15 lines. An update put on top a second time would
    // make it 16.
    EXPECT_EQ(shown.size(), 15u);
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), shown.size())
        << ::testing::PrintToString(shown);
    EXPECT_EQ(shown.front(), "P03");
    EXPECT_EQ(cubit->state().contractUnitPrice.front().newPriceRM, 250);

    // P06 was pushed off the first page and must come with the next one, so that the list still
    // ends at 20 different products.
    cubit->getContractUnitPrice(std::string(kMember), true);
    settle();
    const auto all = codes(cubit->state());
    EXPECT_EQ(all.size(), 20u);
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), 20u) << ::testing::PrintToString(all);
}

TEST_F(ContractPricesTest, ReadThatSucceedsClearsTheError) {
    auto cubit = contractPrices();
    // The holder is built before the rename, which is fine because it reads nothing until asked.
    exec("ALTER TABLE strategy_products RENAME TO strategy_products_gone");
    cubit->getContractUnitPrice(std::string(kMember), false, true);
    settle();
    EXPECT_EQ(cubit->state().outcome.failure, S::current().err_com_007());
    EXPECT_FALSE(cubit->state().isLoading);

    exec("ALTER TABLE strategy_products_gone RENAME TO strategy_products");
    cubit->getContractUnitPrice(std::string(kMember), false, true);
    settle();
    // The outcome belongs to the latest read, so an earlier error must not stay beside a full
    // list.
    EXPECT_FALSE(cubit->state().outcome.failed());
    EXPECT_EQ(cubit->state().contractUnitPrice.size(), 15u);
}

TEST_F(ContractPricesTest, MemberWithoutPricesReadsEmpty) {
    auto cubit = contractPrices();
    // A member without prices is a successful read with no lines, which the screen must be able to
    // tell from a failure.
    cubit->getContractUnitPrice(std::string("20000000000000000002"), false, true);
    settle();
    EXPECT_TRUE(cubit->state().contractUnitPrice.empty());
    EXPECT_FALSE(cubit->state().outcome.failed());
}

}  // namespace
}  // namespace pos
