/*
 * Implements a cart row whose price comes from a shared negotiated price record, which must not be
 * null because the price methods dereference it. Copies of a row share that record.
 */
#include "domain/dtos/strategy_cart_item_dto.h"

#include <functional>

namespace pos {

StrategyCartItemDto::StrategyCartItemDto(std::shared_ptr<const StrategyProductDto> strategyProduct,
                                         std::shared_ptr<const ProductDto> product, CartItemValues values)
    : CartItemDto(std::move(product), std::move(values)), strategyProduct_(std::move(strategyProduct)) {}

double StrategyCartItemDto::afterStaffDiscountPrice() const {
    // A negotiated price of 1000 with a staff discount of 200 gives 800.0.
    return static_cast<double>(strategyProduct_->newPrice()) - static_cast<double>(staffDiscountValue());
}

CartItem StrategyCartItemDto::copyWith(const CartItemCopy& changes) const {
    return std::make_shared<const StrategyCartItemDto>(strategyProduct_, productRM_, valuesWith(changes));
}

std::string StrategyCartItemDto::toString() const {
    return "StrategyCartItemDto{strategyProduct: " + strategyProduct_->toString() + " " + baseText();
}

bool StrategyCartItemDto::equals(const CartItemEntity& other) const {
    // Compares addresses, so two records with identical values make unequal rows.
    return CartItemDto::equals(other) && other.strategyProduct() == strategyProduct_.get();
}

std::size_t StrategyCartItemDto::hash() const {
    // Hashes the same address that equals compares, so equal rows keep equal hashes if the base
    // class does the same.
    return CartItemDto::hash() ^ std::hash<const StrategyProductDto*>{}(strategyProduct_.get());
}

}  // namespace pos
