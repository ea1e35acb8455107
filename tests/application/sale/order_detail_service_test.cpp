/*
 * Checks how stored product lines and coupon links are joined into one cart by
 * OrderDetailService::rebuild. Two small builders make rows that differ in code and stored index;
 * the tests feed them in, then read the cart as short text or expect an exception. The indexes of
 * both lists share one numbering, which is why a coupon can collide with a line.
 */
#include "application/sale/order_detail_service.h"

#include <gtest/gtest.h>

#include "application/sale/coupon_cart_fixtures.h"
#include "domain/core/null_value_error.h"
#include "domain/core/stored_cart_exceptions.h"

namespace pos {
namespace {

using namespace pos::testing;

OrderProductLinkDto line(const std::string& code, int64_t cartIndex) {
    OrderProductLinkDto l;
    l.productCodeRM = code;
    l.cartIndexRM = cartIndex;
    l.quantityRM = 1;
    l.sellPriceRM = 100;
    l.productPriceRM = 100;
    l.newPriceRM = 100;
    return l;
}

// The index is the coupon's own row, not the product's: link("C", 1) comes back as C>2, pointing
// at the row after it.
CouponOrderLinkDto link(const std::string& code, int64_t cartIndex) {
    CouponOrderLinkDto l;
    l.couponCodeRM = code;
    l.cartIndexRM = cartIndex;
    l.couponTypeRM = CouponType::amount;
    l.discountAmountRM = 10;
    l.couponValueRM = 10;
    return l;
}

TEST(OrderDetailService, RowsStandAtTheirStoredIndexesWhateverTheReadOrder) {
    OrderDto order;
    order.uuidRM = "0b8e4f3a-1111-4a2b-9c3d-123456789abc";
    const auto cart = OrderDetailService::rebuild(order, {line("B", 2), line("A", 0)}, {link("C", 1)});
    EXPECT_EQ(describe(cart), "A C>2 B");
    EXPECT_TRUE(isRenumbered(cart));
    EXPECT_EQ(cart[0]->orderUuid(), order.uuidRM);
    EXPECT_EQ(cart[1]->asCouponCartItem()->coupon()->invoiceIdRM, order.uuidRM);
}

TEST(OrderDetailService, StoredIndexesThatDoNotFormACartAreANamedError) {
    struct Case {
        const char* what;
        std::vector<OrderProductLinkDto> lines;
        std::vector<CouponOrderLinkDto> links;
    };
    // Stored indexes must cover 0 to rows minus one without a repeat. A at 0 and B at 2 make two
    // rows, so 2 is out of range.
    const Case cases[] = {
        {"an index past the rows", {line("A", 0), line("B", 2)}, {}},
        {"a negative index", {line("A", -1)}, {}},
        {"two lines at one index", {line("A", 0), line("B", 0)}, {}},
        {"a coupon on a line's index", {line("A", 0), line("B", 1)}, {link("C", 1)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(OrderDetailService::rebuild(OrderDto{}, c.lines, c.links), InvalidStoredCartIndexException);
    }
}

TEST(OrderDetailService, NegotiatedLineWithoutItsPriceIsAnError) {
    auto negotiated = line("A", 0);
    // A strategy UUID marks the line as negotiated. The prices set by line() do not stand in for
    // the missing one.
    negotiated.strategyProductUuidRM = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
    EXPECT_THROW(OrderDetailService::rebuild(OrderDto{}, {negotiated}, {}), NullValueError);
}

}  // namespace
}  // namespace pos
