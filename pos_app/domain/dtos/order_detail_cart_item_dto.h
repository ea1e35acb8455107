#pragma once

#include <string>

#include "domain/dtos/cart_item_dto.h"

namespace pos {

// A line of a stored sale without a negotiated price, read back as a cart
// row; its product is the sale line's (DetailProductDto).
class OrderDetailCartItemDto : public CartItemDto {
public:
    OrderDetailCartItemDto(std::shared_ptr<const ProductDto> product, std::string orderUuid,
                           CartItemValues values = {});

    CartItemKind kind() const override { return CartItemKind::orderDetail; }
    // The sale line's selling price.
    int64_t sellPrice() const override;
    CartItem copyWith(const CartItemCopy& changes) const override;
};

}  // namespace pos
