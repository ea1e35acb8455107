/*
 * Checks the texts that the order-detail table shows for a sold row, and the values a customer row
 * hands to its table. Rows are built in memory, either one by one with line() or as a small cart
 * with a linked coupon, so no database is needed. Prices and bills shown here are before tax. A
 * coupon is valued through the product it is linked to, which is why the bill is given the row and
 * its whole cart.
 */
#include "application/sale/order_detail_cells.h"

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "application/sale/customer_table_data.h"
#include "domain/dtos/discount_dto.h"
#include "domain/dtos/order_detail_cart_item_dto.h"
#include "support/stored_cart.h"

namespace pos {
namespace {

// A stored line of list price 1,000 yen sold `quantity` times with the
// cashier's change of `staffYen` (none: no change).
CartItem line(int64_t quantity, std::optional<int64_t> staffYen) {
    DetailProductDto::Values product;
    product.code = "4901234567894";
    product.name14 = "お茶";
    product.price = 1000;
    product.sellPrice = 1000;
    product.taxPercentage = 8;
    CartItemValues values{.idRM = 0, .quantityRM = quantity};
    // No change and a change of 0 yen are stored differently: without an amount the discount is
    // left unset, while 0 creates one. Both must look the same in the table.
    if (staffYen) values.staffDiscountRM = StaffDiscountDto::fromYen(*staffYen);
    return std::make_shared<const OrderDetailCartItemDto>(std::make_shared<const DetailProductDto>(product), "order-1",
                                                          values);
}

TEST(OrderDetailCellsTest, PriceShowsWhatTheRowWasSoldAtBesideItsListPrice) {
    struct Case {
        const char* what;
        CartItem row;
        OrderDetailCells::Price price;
        std::string bill;
    };
    // A positive change lowers the price and a negative one raises it. The sold-at price is shown
    // when it is below the list price, so raising by 100 shows none although the bill is 1,100.
    // The bill multiplies the changed price: (1,000 - 1) x 2 = 1,998.
    const Case cases[] = {
        {"no change", line(3, std::nullopt), {"1000", std::nullopt}, "3,000"},
        {"lowered by 150 yen", line(1, 150), {"1000", "850"}, "850"},
        {"lowered by one yen", line(2, 1), {"1000", "999"}, "1,998"},
        {"a change of 0 yen", line(1, 0), {"1000", std::nullopt}, "1,000"},
        {"raised by 100 yen", line(1, -100), {"1000", std::nullopt}, "1,100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OrderDetailCells::price(*c.row), c.price);
        EXPECT_EQ(OrderDetailCells::tax(*c.row), "8%");
        EXPECT_EQ(OrderDetailCells::discount(*c.row), "0");
        // An ordinary row needs no other row for its bill, so a cart of itself is enough.
        EXPECT_EQ(OrderDetailCells::bill(*c.row, {c.row}), c.bill);
    }
}

TEST(OrderDetailCellsTest, NegotiatedRowShowsItsContractPriceAndACouponRowItsValueOnItsProduct) {
    // Built from the top, so the coupon is row 0 and sits above the product it applies to.
    const Cart sale = test::StoredCart()
                          .coupon({.name = "100円引き", .couponValue = 100})
                          .product({.code = "4901234567894",
                                    .name = "お茶",
                                    .quantity = 2,
                                    .sellPrice = 900,
                                    .listPrice = 1000,
                                    .negotiated = true})
                          .build();
    const auto& coupon = *sale[0];
    const auto& negotiated = *sale[1];
    // The contract price is marked as such and does not depend on any change by the cashier. Two
    // units at 900 bill 1,800, and the coupon is not taken off here.
    EXPECT_EQ(OrderDetailCells::price(negotiated), (OrderDetailCells::Price{"1000", "(契) 900"}));
    EXPECT_EQ(OrderDetailCells::bill(negotiated, sale), "1,800");

    // A coupon has no price or tax of its own, so those cells stay unfilled. Its 100 yen count
    // once, although the product is sold twice.
    EXPECT_EQ(OrderDetailCells::price(coupon), OrderDetailCells::Price{});
    EXPECT_EQ(OrderDetailCells::tax(coupon), "");
    EXPECT_EQ(OrderDetailCells::discount(coupon), "- 100");
    EXPECT_EQ(OrderDetailCells::bill(coupon, sale), "- 100");
}

TEST(CustomerTableDataTest, AbsentDetailsReadEmptyAndRankZero) {
    CustomerDto full;
    full.idRM = 7;
    full.codeRM = "20000000000000000001";
    full.nameRM = "山田花子";
    full.phoneRM = "03-1234-5678";
    full.emailRM = "hanako@example.jp";
    full.genderRM = "female";
    full.memberTypeRM = "himawari";
    full.rankRM = 3;
    // Gender and member type are turned from their stored words into display texts, and the rank
    // travels beside the member type as a number. Comparing parsed JSON makes spacing and key
    // order irrelevant.
    EXPECT_EQ(CustomerTableData::fromDto(full).getRows(),
              Json::parse(R"({"code":"20000000000000000001","name":"山田花子",
                              "detail":["03-1234-5678","hanako@example.jp","女性"],"rank":["ヒマワリ",3]})"));

    const CustomerDto bare;
    const auto row = CustomerTableData::fromDto(bare);
    // A customer without an id gets -1, so the row still has an id to be asked for. A missing
    // gender falls into the "other" text, and a missing rank counts as 0.
    EXPECT_EQ(row.id(), -1);
    EXPECT_EQ(row.getRows(), Json::parse(R"({"code":"","name":"","detail":["","","その他"],"rank":["",0]})"));
}

}  // namespace
}  // namespace pos
