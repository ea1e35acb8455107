/*
 * Checks the arithmetic and record building of a checkout with hand-made carts and no database or
 * other collaborator. Carts run from the top row down, with coupon rows above the product row they
 * discount, and pass through renumbered() so that ids and coupon targets agree with positions. The
 * profit and order code tests walk tables of inputs and expected results. The last test builds
 * coupon links and order lines from one cart, so both views of the same discounts can be compared.
 */
#include "application/sale/check_out_service.h"

#include <gtest/gtest.h>

#include "application/sale/coupon_cart_fixtures.h"

namespace pos {
namespace {

using namespace pos::testing;

// A product whose cost the profit reads from the first of its cost prices
// that is above 0.
std::shared_ptr<const ProductDto> costed(int64_t price, std::optional<int64_t> finalPrice,
                                         std::optional<int64_t> afterDiscount, std::optional<int64_t> standard) {
    // item() returns a pointer to const, so the cost prices are set on a copy. The code stays "A",
    // which lets a coupon listing "A" apply to it.
    auto p = std::make_shared<ProductDto>(*item("A", price));
    p->finalPriceRM = finalPrice;
    p->afterDiscountPriceRM = afterDiscount;
    p->standardPriceRM = standard;
    return p;
}

TEST(CheckOutService, ProfitIsTheShareOfSalesAboveCost) {
    const CheckOutService checkOut({}, nullptr, nullptr);
    struct Case {
        const char* what;
        Cart cart;
        // Whole percent of the sales after discounts, rounded: 1000 sold at a cost of 333 gives
        // 66.7, so 67. A loss is negative: (400 - 600) / 400 is -50. Sales of 0 give 0, as there
        // is nothing to divide by.
        int64_t percent;
    };
    const Case cases[] = {
        {"empty cart", {}, 0},
        {"two at 500 that cost 400", renumbered({plain(costed(500, 400, std::nullopt, std::nullopt), 2)}), 20},
        {"final price 0 falls to the price after discount", renumbered({plain(costed(500, 0, 300, 450))}), 40},
        {"no cost price above 0: the list price", renumbered({plain(costed(500, 0, -1, std::nullopt))}), 0},
        {"standard price when the others are absent",
         renumbered({plain(costed(1000, std::nullopt, std::nullopt, 333))}), 67},
        {"a coupon lowers the sales",
         renumbered({on(1, yen("Y", 100, {"A"})), plain(costed(500, 300, std::nullopt, std::nullopt))}), 25},
        {"a staff discount lowers the sales", renumbered({changed(costed(500, 300, std::nullopt, std::nullopt), 100)}),
         25},
        {"sold at a loss", renumbered({changed(costed(500, 600, std::nullopt, std::nullopt), 100)}), -50},
        {"nothing sold for money", renumbered({changed(costed(500, 300, std::nullopt, std::nullopt), 500)}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(checkOut.getProfitPercentage(c.cart), c.percent);
    }
}

TEST(CheckOutService, OrderCodeIsTheRegistersDayAndTheDaysCount) {
    struct Case {
        DateTime time;
        // Used as given and padded to six digits; a longer count is kept whole, so 1234567 makes
        // the code one character longer.
        int64_t count;
        std::string code;
    };
    const Case cases[] = {
        {DateTime::local(2024, 3, 1, 9), 0, "20240301000000"},
        {DateTime::local(2024, 3, 1, 23, 59, 59), 2, "20240301000002"},
        {DateTime::local(2024, 12, 31, 0, 0, 1), 999999, "20241231999999"},
        {DateTime::local(2024, 12, 31), 1234567, "202412311234567"},
        // A UTC moment names the register's local day: 15:30 UTC is past midnight in Tokyo.
        {DateTime::utc(2024, 3, 1, 15, 30), 4, "20240302000004"},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckOutService::orderCode(c.time, c.count), c.code);
}

TEST(CheckOutService, CouponLinksFollowTheProductRowsEachWithItsCouponsInCartOrder) {
    // From the top: B with two coupons, A with one, and a coupon row that
    // discounts no row, which is not a coupon use.
    Cart cart = renumbered({on(2, yen("Y1", 100, {"B"})), on(2, pct("P1", 10, {"B"})), plain(item("B", 2000)),
                            on(4, yen("Y2", 50, {"A"})), plain(item("A", 300))});
    // Added after renumbering so that it keeps pointing at 9, past the last row of the cart.
    cart.push_back(couponFor(9, yen("Y9", 10)));
    OrderDto order;
    order.uuidRM = "0b8e4f3a-1111-4a2b-9c3d-123456789abc";
    order.storeIdRM = 3;

    const auto links = CheckOutService::couponLinks(order, cart);
    ASSERT_EQ(links.size(), 3u);
    std::vector<std::string> seen;
    for (const auto& link : links) {
        // A missing coupon value shows as -1, which keeps it apart from a discount of 0.
        seen.push_back(link.couponCode() + "@" + std::to_string(link.cartIndex()) + ":" +
                       link.productCodeRM.value_or("") + "=" + std::to_string(link.couponValue().value_or(-1)));
        EXPECT_EQ(link.orderIdRM, order.uuidRM);
        EXPECT_EQ(link.storeIdRM, 3);
    }
    // 10 % of 2,000 acts first, then the 100 yen.
    EXPECT_EQ(seen, (std::vector<std::string>{"Y1@0:B=100", "P1@1:B=200", "Y2@3:A=50"}));

    const auto lines = CheckOutService::orderLines(order, cart);
    // Coupon rows get no line of their own: B's line carries the sum of its two, 100 + 200 = 300.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].cartIndexRM, 2);
    EXPECT_EQ(lines[0].couponValueRM, 300);
    EXPECT_EQ(lines[1].cartIndexRM, 4);
}

}  // namespace
}  // namespace pos
