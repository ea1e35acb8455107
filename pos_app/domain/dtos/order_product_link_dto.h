#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "domain/core/record.h"
#include "domain/dtos/dto_codecs.h"
#include "domain/dtos/order_dto.h"
#include "domain/entities/cart_item_entity.h"

namespace pos {

// One sold line of a stored sale, a row of `order_product_links`. Coupon rows
// of the cart get no line.
struct OrderProductLinkDto {
    std::optional<std::string> uuidRM{};
    std::optional<std::string> orderUuidRM{};
    std::optional<std::string> productCodeRM{};
    std::optional<int64_t> quantityRM{};
    std::optional<int64_t> couponValueRM{};
    std::optional<std::string> strategyProductUuidRM{};
    std::optional<int64_t> newPriceRM{};
    int64_t sellPriceRM = 0;
    std::optional<int64_t> strategyPriceRM{};
    std::optional<int64_t> storeIdRM{};
    int64_t cartIndexRM = 0;
    std::optional<int64_t> productPriceRM{};
    bool isPharmacyRM = false;
    std::string productName14RM{};
    std::string productName25RM{};
    int64_t taxPercentageRM = 0;
    double taxValueRM = 0;

    static constexpr auto columns() {
        return std::tuple{
            field("id", &OrderProductLinkDto::uuidRM),
            field("order_id", &OrderProductLinkDto::orderUuidRM),
            field("product_code", &OrderProductLinkDto::productCodeRM),
            field("quantity", &OrderProductLinkDto::quantityRM),
            field("coupon_value", &OrderProductLinkDto::couponValueRM),
            field("strategy_product_id", &OrderProductLinkDto::strategyProductUuidRM),
            field("new_price", &OrderProductLinkDto::newPriceRM),
            field("sell_price", &OrderProductLinkDto::sellPriceRM, OrDefault<int64_t>{0}),
            field("strategy_price", &OrderProductLinkDto::strategyPriceRM),
            field("store_id", &OrderProductLinkDto::storeIdRM),
            field("cart_index", &OrderProductLinkDto::cartIndexRM),
            field("product_price", &OrderProductLinkDto::productPriceRM),
            field("is_pharmacy", &OrderProductLinkDto::isPharmacyRM),
            field("product_name_14", &OrderProductLinkDto::productName14RM),
            field("product_name_25", &OrderProductLinkDto::productName25RM),
            field("tax_percentage", &OrderProductLinkDto::taxPercentageRM),
            field("tax_value", &OrderProductLinkDto::taxValueRM),
        };
    }

    // The line of a product row of `cart` in the stored sale `order`: the
    // price after the staff's change, rounded half up, is both its new and
    // its selling price, and its coupon value is what the row's coupons take
    // off one unit.
    static OrderProductLinkDto newPrice(const OrderDto& order, const Cart& cart, const CartItemEntity& row);
    // The line of a negotiated-price row: the negotiated price is its selling
    // and strategy price, the staff's discount its coupon value. Fails with
    // std::invalid_argument for a row without a negotiated price.
    static OrderProductLinkDto strategyPrice(const OrderDto& order, const CartItemEntity& row);

    std::string toString() const;
};

}  // namespace pos
