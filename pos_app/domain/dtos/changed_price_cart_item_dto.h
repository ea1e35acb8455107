#pragma once

#include "domain/dtos/cart_item_dto.h"

namespace pos {

// A product row whose price the cashier changed; the change is its staff
// discount.
class ChangedPriceCartItemDto : public CartItemDto {
public:
    using CartItemDto::CartItemDto;

    CartItemKind kind() const override { return CartItemKind::changedPrice; }
    CartItem copyWith(const CartItemCopy& changes) const override {
        return std::make_shared<const ChangedPriceCartItemDto>(productRM_, valuesWith(changes));
    }
    // "ChangedPriceCartItemDto{product:..., quantity:...}"
    std::string toString() const override {
        return "ChangedPriceCartItemDto{product:" + productRM_->toString() +
               ", quantity:" + std::to_string(quantityRM_) + "}";
    }
};

}  // namespace pos
