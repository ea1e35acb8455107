#pragma once

#include "domain/dtos/cart_item_dto.h"
#include "domain/dtos/strategy_product_dto.h"

namespace pos {

// A product row sold at the price negotiated for the current member.
class StrategyCartItemDto : public CartItemDto {
public:
    StrategyCartItemDto(std::shared_ptr<const StrategyProductDto> strategyProduct,
                        std::shared_ptr<const ProductDto> product, CartItemValues values = {});

    CartItemKind kind() const override { return CartItemKind::strategy; }
    const std::shared_ptr<const StrategyProductDto>& negotiatedPrice() const { return strategyProduct_; }
    const StrategyProductDto* strategyProduct() const override { return strategyProduct_.get(); }

    int64_t priceNoTax() const override { return strategyProduct_->newPrice(); }
    // The negotiated price less the staff discount; a raised price is ignored
    // and nothing is rounded.
    double afterStaffDiscountPrice() const override;
    std::optional<double> newPrice() const override { return static_cast<double>(strategyProduct_->newPrice()); }
    int64_t sellPrice() const override { return strategyProduct_->newPrice(); }

    CartItem copyWith(const CartItemCopy& changes) const override;
    std::string toString() const override;
    bool equals(const CartItemEntity& other) const override;
    std::size_t hash() const override;

protected:
    std::shared_ptr<const StrategyProductDto> strategyProduct_;
};

}  // namespace pos
