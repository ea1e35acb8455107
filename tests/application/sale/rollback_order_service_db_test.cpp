/*
 * Makes a real sale through the checkout service and then undoes it, checking points, order rows
 * and coupon status in the database. The set-up leaves the finished sale in order, and each test
 * hands it to the rollback with a member. The tests cover a full undo, a balance that moved in
 * between, and an undo that fails halfway.
 */
#include "application/sale/rollback_order_service.h"

#include <gtest/gtest.h>

#include "application/sale/check_out_service.h"
#include "application/sale/sale_db_fixture.h"

namespace pos {
namespace {

const std::string kRice = "4909876543210";

// Undoing a stored sale: 10,000 yen of rice with 550 yen of coupons, which
// earned the member 94 points (120 became 214).
class RollbackOrderServiceDbTest : public test::SaleDbTest {
protected:
    void SetUp() override {
        SaleDbTest::SetUp();
        product(102, kRice, 10000);
        coupon(42, "30000000000000002", CouponType::amount, 500, {kRice});
        coupon(43, "30000000000000003", CouponType::amount, 50, {kRice});
        order =
            service<CheckOutService>()
                .processPayment(cashier(), member(),
                                cartOf({couponRow("30000000000000003"), couponRow("30000000000000002"), row(kRice)}),
                                cash(), 20000, 1)
                .value();
        // Stops here if the sale did not earn its 94 points, since the balances expected below
        // build on 214.
        ASSERT_EQ(memberPoints(), 214);
    }

    int64_t usedCoupons() {
        // Status 2 marks a used coupon; the fixture stores coupons with status 1.
        return committed("SELECT count(*) AS n FROM coupons WHERE status = 2")[0]["n"].get<int64_t>();
    }

    OrderDto order;
};

TEST_F(RollbackOrderServiceDbTest, RollbackRemovesTheSaleAndRestoresTheBalanceAndCoupons) {
    service<RollbackOrderService>().rollbackAfterRequestCouponApiFailed(order, member());
    EXPECT_EQ(memberPoints(), 120);
    EXPECT_EQ(count("orders"), 0);
    EXPECT_EQ(count("order_product_links"), 0);
    EXPECT_EQ(count("order_coupon_links"), 0);
    EXPECT_EQ(usedCoupons(), 0);
}

TEST_F(RollbackOrderServiceDbTest, PointsGoBackByTheSalesDifferenceNotToAnOldBalance) {
    // Read while the balance is 214, so it is out of date once the next line adds 10. The rollback
    // has to give 224 - 94 = 130; working from this copy would give 214 - 94 = 120.
    const auto readBefore = member();
    sql("UPDATE customers SET point = point + 10 WHERE id = 7");  // another register's sale meanwhile
    service<RollbackOrderService>().rollbackAfterRequestCouponApiFailed(order, readBefore);
    EXPECT_EQ(memberPoints(), 130);
}

TEST_F(RollbackOrderServiceDbTest, RollbackThatFailsChangesNothing) {
    // Makes the undo fail at the product links. It must raise nothing and leave points, order and
    // coupons as the sale left them.
    sql("ALTER TABLE order_product_links RENAME TO order_product_links_away");
    EXPECT_NO_THROW(service<RollbackOrderService>().rollbackAfterRequestCouponApiFailed(order, member()));
    sql("ALTER TABLE order_product_links_away RENAME TO order_product_links");
    EXPECT_EQ(memberPoints(), 214);
    EXPECT_EQ(count("orders"), 1);
    EXPECT_EQ(count("order_coupon_links"), 2);
    EXPECT_EQ(usedCoupons(), 2);
}

}  // namespace
}  // namespace pos
