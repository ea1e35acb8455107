/*
 * Reads a sale back through the receipt's data source after a real checkout has stored it. SetUp
 * stores a product and a coupon for it, then pays for a cart holding both; the tests look the sale
 * up by the uuid that checkout returned.
 */
#include "application/printing/order_receipt_data_source.h"

#include <gtest/gtest.h>

#include "application/sale/check_out_service.h"
#include "application/sale/coupon_cart_fixtures.h"
#include "application/sale/sale_db_fixture.h"
#include "domain/core/database_error.h"
#include "domain/core/state_error.h"

namespace pos {
namespace {

const std::string kTea = "4901234567894";

// The receipt's reads of a stored sale, as start-up hands them to the
// receipt printing.
class OrderReceiptDataSourceDbTest : public test::SaleDbTest {
protected:
    void SetUp() override {
        SaleDbTest::SetUp();
        product(101, kTea, 1000);
        coupon(41, "30000000000000001", CouponType::amount, 100, {kTea});
        // The payment comes after the product and coupon rows are in place, since its cart uses
        // both.
        order = service<CheckOutService>()
                    .processPayment(cashier(), member(), cartOf({couponRow("30000000000000001"), row(kTea)}), cash(),
                                    2000, 1)
                    .value();
    }

    ReceiptDataSource& receipt() { return service<ReceiptDataSource>(); }

    OrderDto order;
};

TEST_F(OrderReceiptDataSourceDbTest, ReceiptReadsTheStoredSaleAndItsStore) {
    // The coupon row comes back ahead of its product, and ">1" ties it to the tea in row 1.
    EXPECT_EQ(testing::describe(receipt().getListCartItemByOrderId(*order.uuidRM)), "30000000000000001>1 " + kTea);
    EXPECT_EQ(receipt().getCurrentById(1).storeCodeRM, "S001");
    EXPECT_THROW(receipt().getCurrentById(9), StateError);
    // The coupon spent on this sale does not count as one received from it.
    EXPECT_TRUE(receipt().getCouponsReceivedByOrder(*order.uuidRM).empty()) << "no coupon issued yet";
}

TEST_F(OrderReceiptDataSourceDbTest, IssuedCouponsThatCannotBeReadFailSoTheCashierIsTold) {
    // The sale stays stored and only the coupon read breaks. An empty list here would look just
    // like a sale that issued no coupon.
    sql("ALTER TABLE coupons RENAME TO coupons_away");
    EXPECT_THROW(receipt().getCouponsReceivedByOrder(*order.uuidRM), DatabaseError);
}

}  // namespace
}  // namespace pos
