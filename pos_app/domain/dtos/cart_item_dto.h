#pragma once

#include <memory>

#include "domain/dtos/discount_dto.h"
#include "domain/dtos/product_dto.h"
#include "domain/entities/cart_item_entity.h"

namespace pos {

// The optional values of a product row; an id of -1 stands until the cart is
// renumbered.
struct CartItemValues {
    std::optional<int64_t> idRM = -1;
    int64_t quantityRM = 1;
    std::shared_ptr<const DiscountDto> staffDiscountRM = nullptr;
};

// A product added to the cart at its list price. The base of every row kind.
class CartItemDto : public CartItemEntity {
public:
    explicit CartItemDto(std::shared_ptr<const ProductDto> product, CartItemValues values = {});

    CartItemKind kind() const override { return CartItemKind::plain; }

    const std::optional<int64_t>& idRM() const override { return idRM_; }
    int64_t quantity() const override { return quantityRM_; }
    const std::optional<std::string>& orderUuid() const override { return orderUuid_; }
    const std::shared_ptr<const ProductDto>& product() const override { return productRM_; }
    const std::shared_ptr<const DiscountDto>& staffDiscount() const override { return staffDiscountRM_; }

    std::string name() const override;
    std::string name14() const override;
    bool isPharmacy() const override;
    int64_t taxPercentage() const override;
    int64_t priceNoTax() const override;
    // The yen taken off; a raised price (negative yen) counts as 0 here.
    int64_t staffDiscountValue() const override;
    // The list price less the staff discount's yen (a negative yen raises
    // it), rounded to two decimals.
    double afterStaffDiscountPrice() const override;
    // Only for a price that was raised or kept: the list price less the yen.
    std::optional<double> newPrice() const override;
    int64_t sellPrice() const override;
    int64_t changedPriceBeforeTax() const override;

    const StrategyProductDto* strategyProduct() const override { return nullptr; }
    const CouponCartItem* asCouponCartItem() const override { return nullptr; }

    CartItem copyWith(const CartItemCopy& changes) const override;

    Json toJson() const override;
    Json getRows() const override;
    std::string toString() const override;

    bool equals(const CartItemEntity& other) const override;
    std::size_t hash() const override;

protected:
    CartItemValues valuesWith(const CartItemCopy& changes) const;
    // The staff discount's yen, 0 without one.
    int64_t staffDiscountYen() const;
    // "CartItemDto{idRM: ..., quantityRM: ..., productRM: ..., staffDiscountRM: ...}"
    std::string baseText() const;

    std::optional<int64_t> idRM_;
    int64_t quantityRM_;
    std::optional<std::string> orderUuid_;
    std::shared_ptr<const ProductDto> productRM_;
    std::shared_ptr<const DiscountDto> staffDiscountRM_;
};

}  // namespace pos
