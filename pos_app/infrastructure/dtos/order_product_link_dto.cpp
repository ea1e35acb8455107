/*
 * Builds order product rows from a cart line and prints them for logs. Two factories share
 * fromLine() for the common fields and then add their own price fields: one a new price, the other
 * a strategy price with the uuid of its strategy product. A row therefore gets one kind of special
 * price from them, not both.
 */
#include "infrastructure/dtos/order_product_link_dto.h"

namespace pos {
namespace {

// Copies what both factories need. The new price, the strategy fields and uuidRM are left at their
// defaults, so a field added to Line must be copied here to reach either kind of row.
OrderProductLinkDto fromLine(const OrderProductLinkDto::Line& line) {
    OrderProductLinkDto dto;
    dto.orderUuidRM = line.orderUuid;
    dto.productCodeRM = line.productCode;
    dto.quantityRM = line.quantity;
    dto.couponValueRM = line.couponValue;
    dto.sellPriceRM = line.sellPrice;
    dto.storeIdRM = line.storeId;
    dto.cartIndexRM = line.cartIndex;
    dto.productPriceRM = line.productPrice;
    dto.isPharmacyRM = line.isPharmacy;
    dto.productName14RM = line.productName14;
    dto.productName25RM = line.productName25;
    dto.taxPercentageRM = line.taxPercentage;
    dto.taxValueRM = line.taxValue;
    return dto;
}

}  // namespace

// The strategy fields stay unset; a null newPrice leaves the row without a special price.
OrderProductLinkDto OrderProductLinkDto::newPrice(const Line& line, std::optional<int64_t> newPrice) {
    OrderProductLinkDto dto = fromLine(line);
    dto.newPriceRM = newPrice;
    return dto;
}

// newPriceRM stays unset here, the counterpart of newPrice().
OrderProductLinkDto OrderProductLinkDto::strategyPrice(const Line& line, std::optional<std::string> strategyProductUuid,
                                                       std::optional<int64_t> strategyPrice) {
    OrderProductLinkDto dto = fromLine(line);
    dto.strategyProductUuidRM = std::move(strategyProductUuid);
    dto.strategyPriceRM = strategyPrice;
    return dto;
}

// Optional fields go through textOrNull, since std::to_string cannot take an empty optional.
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
