/*
 * Pays sales through the checkout service, then opens a holder on the resulting order and checks
 * that the stored rows, prices, taxes and names match what was sold. Each sale goes through paid()
 * and then open(), which builds a fresh holder, starts its read and settles the worker and loop
 * before the state is looked at. The failure test damages the database inside a transaction,
 * expects the failure state, rolls back and starts the read again on the same holder. Catalog
 * rows, coupons and the negotiated price come from SetUp, so the expected texts depend on its
 * amounts.
 */
#include "application/sale/history_detail_cubit.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "application/sale/check_out_service.h"
#include "application/sale/coupon_cart_fixtures.h"
#include "application/sale/coupon_service.h"
#include "application/sale/order_detail_cells.h"
#include "application/sale/sale_db_fixture.h"
#include "domain/dtos/strategy_cart_item_dto.h"
#include "domain/entities/coupon_cart_item.h"
#include "domain/pricing/cart_item_price.h"
#include "generated/s.h"
#include "platform/store_worker.h"
#include "support/test_loop.h"

namespace pos {
namespace {

const std::string kTea = "4901234567894";   // 1,000 yen, 10 % tax
const std::string kRice = "4909876543210";  // 2,000 yen, 8 % tax
const std::string kTenPercentOnRice = "30000000000000002";
const std::string kHundredOffTea = "30000000000000003";
const std::string kFiftyOffTea = "30000000000000004";  // a coupon serves one sale

// Sales paid at the register, then read back in the order-detail dialog's
// holder; the store worker runs the reads and the test's loop brings them back.
class HistoryDetailCubitTest : public test::SaleDbTest {
protected:
    // The amounts feed the expected rows below: tea at 1,000 yen with 100 or 50 yen off, rice at
    // 2,000 yen with 10 % off. The strategy_products row gives the member tea at 800 yen, and
    // negotiatedTea() needs it to be there.
    void SetUp() override {
        SaleDbTest::SetUp();
        S::load(Locale{"en", std::nullopt, std::nullopt});
        product(101, kTea, 1000);
        product(102, kRice, 2000, 8);
        coupon(42, kTenPercentOnRice, CouponType::percentage, 10, {kRice});
        coupon(43, kHundredOffTea, CouponType::amount, 100, {kTea});
        coupon(44, kFiftyOffTea, CouponType::amount, 50, {kTea});
        sql("INSERT INTO strategy_products (id, created_strategy_user_code, new_price, product_code,"
            " created_strategy_store_code, customer_code, created_time, count)"
            " VALUES ('7c9e6679-7425-40de-944b-e07fc1f90ae7', $1, 800, $2, 'S001', $3, '2024-02-20 10:00:00', 0)",
            {kCashierCode, kTea, kMember});
    }

    // The call to value() needs a completed payment, so a refused sale stops the test here and not
    // in a later comparison.
    OrderDto paid(const Cart& cart) {
        return service<CheckOutService>().processPayment(cashier(), member(), cart, cash(), 50000, 1).value();
    }
    // Looks the price up by member and product as stored, then joins it to the stocked tea. The
    // lookup is dereferenced at once, so the row from SetUp must exist. Default values leave a
    // quantity of 1 and no price change by the cashier.
    CartItem negotiatedTea() {
        return std::make_shared<const StrategyCartItemDto>(
            std::make_shared<const StrategyProductDto>(
                *registry.get<LocalStrategyProductRepository>().getLatestByProductCodeAndCustomerCode(kMember, kTea)),
            stocked(kTea), CartItemValues{});
    }

    // Replaces the holder of the case before. The loading state is checked before settling,
    // because the read has been handed over but not brought back yet. A fatal failure here leaves
    // this helper alone, so callers still check which state they got.
    void open(const OrderDto& order) {
        cubit = std::make_unique<HistoryDetailCubit>(registry.getShared<OrderDetailService>(), order,
                                                     std::make_shared<const CustomerDto>(member()),
                                                     BackgroundCalls(worker, loop));
        cubit->init();
        EXPECT_TRUE(std::holds_alternative<HistoryDetailLoading>(cubit->state()));
        ASSERT_TRUE(loop->settle(*worker));
    }

    // Each row as the sold-row table shows it, first scanned first:
    // name|price|sold at|tax|quantity|discount|bill.
    static std::vector<std::string> shown(const Cart& items) {
        // A cart keeps its newest row at the top, so walking it backwards gives scan order. A
        // coupon row is named by its coupon's code, other rows by their product's. The bill needs
        // the whole cart, since a coupon's value depends on the product it is linked to.
        std::vector<std::string> rows;
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            const CartItemEntity& row = **it;
            const auto price = OrderDetailCells::price(row);
            const auto* coupon = row.asCouponCartItem();
            rows.push_back((coupon ? coupon->coupon()->code() : row.product()->code()) + "|" + price.listPrice + "|" +
                           price.soldAt.value_or("") + "|" + OrderDetailCells::tax(row) + "|" +
                           std::to_string(row.quantity()) + "|" + OrderDetailCells::discount(row) + "|" +
                           OrderDetailCells::bill(row, items));
        }
        return rows;
    }

    // The holder is declared last and so destroyed first, while the worker and the loop it was
    // given still exist.
    std::shared_ptr<test::TestLoop> loop = std::make_shared<test::TestLoop>();
    std::shared_ptr<StoreWorker> worker = std::make_shared<StoreWorker>();
    std::unique_ptr<HistoryDetailCubit> cubit;
};

TEST_F(HistoryDetailCubitTest, TheDetailIsTheSaleAsItWasSold) {
    struct Case {
        const char* what;
        std::function<Cart()> cart;
        std::vector<std::string> rows;
        int64_t items;
    };
    const Case cases[] = {
        {"coupons under their products, two tax rates",
         [&] {
             // Listed from the top, each coupon right above its product. The percentage applies to
             // one unit: 10 % of 2,000 is 200, although two bags are sold. The items are 3 teas
             // and 2 rice, so 5.
             return cartOf({couponRow(kTenPercentOnRice), row(kRice, 2), couponRow(kHundredOffTea), row(kTea, 3)});
         },
         {kTea + "|1000||10%|3|0|3,000", kHundredOffTea + "||||1|- 100|- 100", kRice + "|2000||8%|2|0|4,000",
          kTenPercentOnRice + "||||1|- 10 %|- 200"},
         5},
        {"a price the cashier changed",
         [&] {
             // 150 is taken off each unit: 1,000 - 150 = 850, and two of them bill 1,700. The list
             // price stays visible beside the changed one.
             return cartOf({row(kRice), row(kTea, 2, 150)});
         },
         {kTea + "|1000|850|10%|2|0|1,700", kRice + "|2000||8%|1|0|2,000"},
         3},
        {"the member's negotiated price",
         [&] {
             // The negotiated 800 replaces the list price in the bill, and the coupon's 50 yen
             // stands on its own row without lowering the product's.
             return cartOf({couponRow(kFiftyOffTea), negotiatedTea()});
         },
         {kTea + "|1000|(契) 800|10%|1|0|800", kFiftyOffTea + "||||1|- 50|- 50"},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Cart cart = c.cart();
        const OrderDto order = paid(cart);
        open(order);
        const auto* loaded = std::get_if<HistoryDetailLoaded>(&cubit->state());
        ASSERT_NE(loaded, nullptr);

        EXPECT_EQ(testing::describe(loaded->items), testing::describe(cart)) << "rows and coupon links as paid";
        EXPECT_EQ(shown(loaded->items), c.rows);
        EXPECT_EQ(cubit->numberOfItems(), c.items) << "coupon rows are not items";
        // Priced again from the stored rows, the sale comes to what was stored.
        EXPECT_EQ(CartItemPrice::getTax8Value(loaded->items), order.tax8Value());
        EXPECT_EQ(CartItemPrice::getTax10Value(loaded->items), order.tax10Value());
        EXPECT_EQ(loaded->totalTax, order.tax8Value() + order.tax10Value());
        // Coupons are not yet taken off in the bill total, so they are subtracted here. In the
        // first case that is 3,000 + 4,000 - (100 + 200) = 6,700 yen, plus tax.
        EXPECT_EQ(CartItemPrice::getTotalBill(loaded->items) + loaded->totalTax -
                      CouponService::getTotalCouponValue(loaded->items),
                  order.finalBill());
        EXPECT_EQ(loaded->cashier.nameRM, "田中");
        EXPECT_EQ(loaded->pos.nameRM, "レジ1");
        EXPECT_EQ(loaded->paymentMethod.nameRM, "現金");
        EXPECT_EQ(testing::describe(loaded->order.cartItems()), testing::describe(cart));
        EXPECT_EQ(loaded->order.codeRM, order.codeRM);
        // The holder must value a coupon against its own loaded rows, so the service is given the
        // same rows. The case without coupons passes through this loop with nothing to compare.
        for (const auto& row : loaded->items) {
            if (!row->isCoupon()) continue;
            EXPECT_EQ(cubit->getDiscountValueWithCouponCartItem(*row),
                      CouponService::getDiscountValueWithCouponCartItem2(*row, loaded->items));
            EXPECT_GT(cubit->getDiscountValueWithCouponCartItem(*row), 0);
        }
    }
}

// Whatever keeps the sale from being read, the dialog says the server's
// message (never that the member does not exist), and Retry reads again.
TEST_F(HistoryDetailCubitTest, AnyFailureToReadEndsInTheFailureAndRetryReadsAgain) {
    // One sale serves all the cases, since the damage is done to what it refers to and is taken
    // back each time.
    const OrderDto order = paid(cartOf({couponRow(kHundredOffTea), row(kTea)}));
    // Each undone by a rollback.
    struct Case {
        const char* what;
        std::string breakIt;
    };
    // The first three break a reference by changing the id or code that the order still holds; the
    // last makes the query itself fail. All must end in the same message.
    const Case cases[] = {
        {"the cashier is gone", "UPDATE up_users SET user_code = 'gone'"},
        {"the payment method is gone", "UPDATE payment_method SET id = 9"},
        {"the register is gone", "UPDATE pos SET id = gen_random_uuid()"},
        {"the lines cannot be read", "ALTER TABLE order_product_links RENAME TO lines_gone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The reads see this uncommitted change, so they run in the same database session as
        // sql(). PostgreSQL can roll back a renamed table too, and the rollback also ends a
        // transaction that a failed query has aborted.
        sql("BEGIN");
        sql(c.breakIt);
        open(order);
        const auto* failed = std::get_if<HistoryDetailFailure>(&cubit->state());
        ASSERT_NE(failed, nullptr);
        EXPECT_EQ(failed->outcome.failure, S::current().err_com_007());
        EXPECT_EQ(cubit->numberOfItems(), 0);
        sql("ROLLBACK");

        // Retry is init() on the same holder, so a failure must not leave it unable to read.
        cubit->init();
        ASSERT_TRUE(loop->settle(*worker));
        EXPECT_TRUE(std::holds_alternative<HistoryDetailLoaded>(cubit->state())) << "Retry reads the sale again";
    }
}

}  // namespace
}  // namespace pos
