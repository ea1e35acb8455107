#pragma once

#include <string>

#include "domain/dtos/strategy_cart_item_dto.h"

namespace pos {

// A line of a stored sale made at a negotiated price, read back as a cart
// row; its product is the sale line's (DetailProductDto).
class OrderDetailStrategyCartItemDto : public StrategyCartItemDto {
public:
    OrderDetailStrategyCartItemDto(std::shared_ptr<const StrategyProductDto> strategyProduct,
                                   std::shared_ptr<const ProductDto> product, std::string orderUuid,
                                   CartItemValues values = {});

    CartItemKind kind() const override { return CartItemKind::orderDetailStrategy; }
    // The sale line's selling price.
    int64_t sellPrice() const override;
    CartItem copyWith(const CartItemCopy& changes) const override;
    Json getRows() const override;
};

}  // namespace pos
