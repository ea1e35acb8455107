/*
 * Checks against a real database how negotiated member prices reach the cart. A row or a whole
 * cart goes in with a member, and the service answers with rows of the strategy kind where that
 * member has a price for the product. Other tests collect the negotiated products of a cart and
 * store a new negotiation, which must then win over the older prices both in the cart and in the
 * contract list. The tests share the rows inserted by SetUp, so their expected prices depend on
 * those amounts and times.
 */
#include "application/catalog/strategy_product_service.h"

#include <string>
#include <vector>

#include "application/catalog/contract_unit_price_service.h"
#include "application/services_db_fixture.h"
#include "domain/core/null_value_error.h"
#include "domain/pricing/cart_fixtures.h"

namespace pos {
namespace {

using namespace pos::testing;

const std::string kTea = "4901000000001";
const std::string kRice = "4901000000002";
const std::string kSoap = "4901000000003";

// After SetUp, member M1 pays 280 for tea and 1800 for rice and has no price for soap, while M2
// has a price for soap alone, 250.
class StrategyProductServiceTest : public test::ServicesDbTest {
protected:
    void SetUp() override {
        ServicesDbTest::SetUp();
        // The two rice prices share a time, and the one with the lower id, 1850, is inserted last.
        // Taking the last inserted row would therefore give 1850, where the tests expect 1800 from
        // the higher id.
        exec(
            "INSERT INTO products (id, code, name_full_size_14, price, tax_percentage) VALUES"
            "  (1, '4901000000001', '緑茶', 150, 8), (2, '4901000000002', '米', 2000, 8),"
            "  (3, '4901000000003', '石けん', 300, 10);"
            // Member M1: tea at 300 (older) and 280 (newer); rice twice at one moment.
            "INSERT INTO strategy_products (id, product_code, customer_code, new_price, created_strategy_user_code,"
            " created_strategy_store_code, created_time, count) VALUES"
            "  ('10000000-0000-4000-8000-000000000000', '4901000000001', 'M1', 300, 'U', 'S001', '2024-02-01 10:00', "
            "0),"
            "  ('20000000-0000-4000-8000-000000000000', '4901000000001', 'M1', 280, 'U', 'S001', '2024-02-20 10:00', "
            "0),"
            "  ('40000000-0000-4000-8000-000000000000', '4901000000002', 'M1', 1800, 'U', 'S001', '2024-02-10 10:00', "
            "0),"
            "  ('30000000-0000-4000-8000-000000000000', '4901000000002', 'M1', 1850, 'U', 'S001', '2024-02-10 10:00', "
            "0),"
            "  ('50000000-0000-4000-8000-000000000000', '4901000000003', 'M2', 250, 'U', 'S001', '2024-02-10 10:00', "
            "0)");
    }

    // Every member made here has id 1, so the code alone tells M1 from M2 and is what must select
    // the prices.
    static CustomerDto member(const std::string& code) {
        CustomerDto m;
        m.idRM = 1;
        m.codeRM = code;
        return m;
    }

    StrategyProductService& prices() { return service<StrategyProductService>(); }
};

TEST_F(StrategyProductServiceTest, ARowTakesTheMembersNewestPrice) {
    // Quantity 2 is given so that the test can tell a row that keeps its quantity from one rebuilt
    // with a default. The id and the product must survive the change of kind too.
    const auto tea = numbered({plain(product(150, 8, kTea), 2)}).front();
    const auto row = prices().handleStrategyProduct(tea, member("M1"));
    ASSERT_EQ(row->kind(), CartItemKind::strategy);
    EXPECT_EQ(row->strategyProduct()->newPrice(), 280);
    EXPECT_EQ(row->quantity(), 2);
    EXPECT_EQ(row->id(), 0);
    EXPECT_EQ(row->product(), tea->product());

    // Of two prices made at the same moment, always the one with the higher id.
    const auto rice = numbered({plain(product(2000, 8, kRice))}).front();
    // The lookup is repeated because a tie left to the database could come out right once by
    // chance.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(prices().handleStrategyProduct(rice, member("M1"))->sellPrice(), 1800);

    // A changed price does not keep a negotiated price away.
    const auto changedTea = numbered({changed(product(150, 8, kTea), 20)}).front();
    // This holds for a single row only. When the whole cart is retyped for a new member, a row
    // with a changed price stays plain, as the next test shows.
    EXPECT_EQ(prices().handleStrategyProduct(changedTea, member("M1"))->kind(), CartItemKind::strategy);

    // No member, no price for the member, or a coupon row: the row itself.
    const auto soap = numbered({plain(product(300, 10, kSoap))}).front();
    EXPECT_EQ(prices().handleStrategyProduct(tea, std::nullopt), tea);
    EXPECT_EQ(prices().handleStrategyProduct(soap, member("M1")), soap);
    const auto coupon = numbered({couponFor(1, yenOff(50))}).front();
    EXPECT_EQ(prices().handleStrategyProduct(coupon, member("M1")), coupon);

    // Tea is used because M1 has a price for it, so the row cannot simply be handed back as the
    // unpriced soap is above. Without an id the call has to throw.
    const CartItem withoutId =
        std::make_shared<const CartItemDto>(product(150, 8, kTea), CartItemValues{.idRM = std::nullopt});
    EXPECT_THROW(prices().handleStrategyProduct(withoutId, member("M1")), NullValueError);
}

TEST_F(StrategyProductServiceTest, ANewMemberRetypesTheWholeCart) {
    // One row for each way a cart row can go: a negotiated price of the former member, a changed
    // price, a coupon and a plain row that gains a price. The coupon refers to cart item 3, which
    // is the rice row.
    const Cart cart = numbered({strategy(999, product(300, 10, kSoap)), changed(product(150, 8, kTea), 20, 3),
                                couponFor(3, yenOff(50)), plain(product(2000, 8, kRice), 2)});
    const Cart retyped = prices().handleNewStrategyProductsWhenChangeCustomer(cart, member("M1"));
    ASSERT_EQ(retyped.size(), 4u);
    // The previous member's negotiated soap: M1 has no price for it.
    EXPECT_EQ(retyped[0]->kind(), CartItemKind::plain);
    // A changed price never takes a negotiated price, and keeps its change.
    EXPECT_EQ(retyped[1]->kind(), CartItemKind::plain);
    // The assertion stops the test before the discount's value is read from a row that has none.
    ASSERT_NE(retyped[1]->staffDiscount(), nullptr);
    EXPECT_EQ(retyped[1]->staffDiscountValue(), 20);
    EXPECT_EQ(retyped[1]->quantity(), 3);
    ASSERT_TRUE(retyped[2]->isCoupon());
    EXPECT_EQ(retyped[2]->asCouponCartItem()->cartItemId(), 3);
    EXPECT_EQ(retyped[2]->quantity(), 1);
    EXPECT_EQ(retyped[3]->kind(), CartItemKind::strategy);
    EXPECT_EQ(retyped[3]->sellPrice(), 1800);
    EXPECT_EQ(retyped[3]->quantity(), 2);
    // Ids must still equal positions, otherwise the coupon's reference to item 3 would no longer
    // lead to the rice.
    for (size_t i = 0; i < retyped.size(); ++i) EXPECT_EQ(retyped[i]->id(), static_cast<int64_t>(i));

    // Member M2 has a price for the soap only.
    const Cart forM2 = prices().handleNewStrategyProductsWhenChangeCustomer(retyped, member("M2"));
    // The input is the cart already retyped for M1, so this covers both directions: the soap goes
    // from plain to negotiated at 250, and the rice from negotiated at 1800 back to plain.
    EXPECT_EQ(forM2[0]->kind(), CartItemKind::strategy);
    EXPECT_EQ(forM2[0]->sellPrice(), 250);
    EXPECT_EQ(forM2[3]->kind(), CartItemKind::plain);

    // An empty cart gives an empty cart, even with a member who has prices.
    EXPECT_TRUE(prices().handleNewStrategyProductsWhenChangeCustomer({}, member("M1")).empty());
}

TEST_F(StrategyProductServiceTest, EachNegotiatedProductOfTheCartOnce) {
    // Tea stands in rows 0, 2 and 3, the last with a changed price, and must come out once, as row
    // 0. The coupon is left out, and so is the soap, which has no price for M1. Tea and rice
    // remain, in cart order.
    const Cart cart =
        numbered({plain(product(150, 8, kTea)), couponFor(2, yenOff(50)), plain(product(150, 8, kTea)),
                  changed(product(150, 8, kTea), 10), plain(product(300, 10, kSoap)), plain(product(2000, 8, kRice))});
    const Cart unique = prices().getUniqueStrategyProductsInCart(cart, member("M1"));
    ASSERT_EQ(unique.size(), 2u);
    EXPECT_EQ(unique[0]->product()->code(), kTea);
    EXPECT_EQ(unique[0]->id(), 0);
    EXPECT_EQ(unique[0]->sellPrice(), 280);
    EXPECT_EQ(unique[1]->product()->code(), kRice);
}

TEST_F(StrategyProductServiceTest, AStoredNegotiationKeepsItsTimeAndBecomesTheCurrentPrice) {
    // The time is fixed and later than the newest seeded tea price, 2024-02-20. That makes 260 the
    // current price, and the query below can tell this time from the time of the insert.
    const auto made = DateTime::local(2024, 3, 1, 9, 30);
    const auto stored = prices().insert(StrategyProductDto::create({.createdStrategyStoreCodeRM = "S001",
                                                                    .createdStrategyUserCodeRM = "U",
                                                                    .customerCodeRM = "M1",
                                                                    .newPriceRM = 260,
                                                                    .productCodeRM = kTea},
                                                                   made));
    // This must stop the test when it fails, because the query below dereferences the uuid.
    ASSERT_TRUE(stored.uuid().has_value());
    EXPECT_EQ(committed("SELECT to_char(created_time, 'YYYY-MM-DD HH24:MI') AS t FROM strategy_products WHERE id = '" +
                        *stored.uuid() + "'")[0]["t"],
              "2024-03-01 09:30");
    const auto tea = numbered({plain(product(150, 8, kTea))}).front();
    EXPECT_EQ(prices().handleStrategyProduct(tea, member("M1"))->sellPrice(), 260);

    // The member's contract list: each product's newest price, newest first.
    auto& contracts = service<ContractUnitPriceService>();
    // Tea comes first with its price of 2024-03-01, then rice with 2024-02-10. The older tea
    // prices, 280 and 300, and the 1850 for rice do not appear, so M1's five stored prices give
    // two entries.
    const auto list = contracts.getListStrategyProductByCustomerCode("M1", 0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].productCode(), kTea);
    EXPECT_EQ(list[0].newPrice(), 260);
    EXPECT_EQ(list[0].nameFullSize14(), "緑茶");
    EXPECT_EQ(list[1].productCode(), kRice);
    EXPECT_EQ(list[1].newPrice(), 1800);
    // The second argument acts as an offset: skipping one of the two entries leaves one.
    EXPECT_EQ(contracts.getListStrategyProductByCustomerCode("M1", 1).size(), 1u);
}

}  // namespace
}  // namespace pos
