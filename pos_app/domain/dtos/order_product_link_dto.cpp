/*
 * Builds the stored lines of a sale from its cart rows. Both builders start from lineOf, which
 * fills what the two kinds share, and then add their own prices and coupon value. Fields of the
 * other kind stay absent: a newPrice line has no strategy price or strategy product id, and a
 * strategyPrice line has no new price.
 */
#include "domain/dtos/order_product_link_dto.h"

#include <stdexcept>

#include "domain/dtos/product_dto.h"
#include "domain/dtos/strategy_product_dto.h"
#include "domain/pricing/cart_item_price.h"
#include "domain/pricing/money_rounding.h"

namespace pos {
namespace {

// What every sold line carries, whatever the kind of its row. The row's
// position is its cart index.
OrderProductLinkDto lineOf(const OrderDto& order, const CartItemEntity& row) {
    OrderProductLinkDto dto;
    dto.orderUuidRM = order.uuidRM.value_or("");
    // The row has to be a product row, since product() is dereferenced here and again for the
    // price.
    dto.productCodeRM = row.product()->code();
    dto.quantityRM = row.quantity();
    dto.storeIdRM = order.storeId();
    dto.cartIndexRM = row.id();
    // The product's own price, kept beside the selling price that the builders set afterwards.
    dto.productPriceRM = row.product()->price();
    dto.isPharmacyRM = row.isPharmacy();
    dto.productName14RM = row.name14();
    dto.productName25RM = row.name();
    dto.taxPercentageRM = row.taxPercentage();
    // Kept as a double and not rounded here, unlike the price in newPrice.
    dto.taxValueRM = CartItemPrice::getTaxValue(row);
    return dto;
}

}  // namespace

OrderProductLinkDto OrderProductLinkDto::newPrice(const OrderDto& order, const Cart& cart, const CartItemEntity& row) {
    OrderProductLinkDto dto = lineOf(order, row);
    // Rounded once, so the new and the selling price cannot differ: 99.5 gives 100 for both.
    const int64_t price = MoneyRounding::halfUp(row.afterStaffDiscountPrice());
    dto.newPriceRM = price;
    dto.sellPriceRM = price;
    // Needs the whole cart, because coupons are rows of their own in it.
    dto.couponValueRM = CartItemPrice::getCouponValueOnCartItemRoundedValue(cart, row);
    return dto;
}

OrderProductLinkDto OrderProductLinkDto::strategyPrice(const OrderDto& order, const CartItemEntity& row) {
    const StrategyProductDto* negotiated = row.strategyProduct();
    // Checked before the line is built, as the pointer is dereferenced for the price and the id
    // below.
    if (negotiated == nullptr) throw std::invalid_argument("strategyPrice: the row has no negotiated price");
    OrderProductLinkDto dto = lineOf(order, row);
    dto.sellPriceRM = negotiated->newPrice();
    dto.strategyPriceRM = negotiated->newPrice();
    dto.strategyProductUuidRM = negotiated->uuid();
    dto.couponValueRM = row.staffDiscountValue();
    return dto;
}

std::string OrderProductLinkDto::toString() const {
    return "OrderProductLinkDto{orderUuidRM: " + textOrNull(orderUuidRM) +
           ", productCodeRM: " + textOrNull(productCodeRM) + ", quantityRM: " + textOrNull(quantityRM) +
           ", couponValueRM: " + textOrNull(couponValueRM) + ", newPriceRM: " + textOrNull(newPriceRM) +
           ", strategyProductUuidRM: " + textOrNull(strategyProductUuidRM) +
           ", sellPriceRM: " + std::to_string(sellPriceRM) + ", strategyPriceRM: " + textOrNull(strategyPriceRM) +
           ", storeIdRM: " + textOrNull(storeIdRM) + ", uuidRM: " + textOrNull(uuidRM) +
           ", cartIndexRM: " + std::to_string(cartIndexRM) + ", productPriceRM: " + textOrNull(productPriceRM) +
           ", isPharmacyRM: " + (isPharmacyRM ? "true" : "false") + ", productName14RM: " + productName14RM +
           ", productName25RM: " + productName25RM + ", taxPercentageRM: " + std::to_string(taxPercentageRM) + "}";
}

}  // namespace pos
