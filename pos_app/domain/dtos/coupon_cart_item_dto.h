#pragma once

#include "domain/dtos/cart_item_dto.h"
#include "domain/dtos/coupon_dto.h"
#include "domain/entities/coupon_cart_item.h"

namespace pos {

// A coupon applied to the product row at `cartItemId`. It carries a
// placeholder product of price 0 and tax 0, so it prices at 0 and stays out
// of the per-rate sums.
class CouponCartItemDto : public CartItemDto, public CouponCartItem {
public:
    CouponCartItemDto(int64_t cartItemId, std::shared_ptr<const CouponDto> coupon, CartItemValues values = {});

    CartItemKind kind() const override { return CartItemKind::coupon; }
    int64_t cartItemId() const override { return cartItemId_; }
    const std::shared_ptr<const CouponDto>& coupon() const override { return coupon_; }
    const CouponCartItem* asCouponCartItem() const override { return this; }

    // Keeps its product (the placeholder it was made with).
    CartItem copyWith(const CartItemCopy& changes) const override;
    Json getRows() const override;
    // "CouponCartItemDto{index: ..., cartItemId: ..., coupon: ...}"; reads `id`.
    std::string toString() const override;

    // The "total" cell: an amount coupon's yen times the quantity, rounded
    // half up ("300"); a percentage coupon's percent truncated ("12%").
    std::string couponTotalText() const;

    static std::shared_ptr<const ProductDto> placeholderProduct();

protected:
    struct KeepProduct {};
    CouponCartItemDto(KeepProduct, int64_t cartItemId, std::shared_ptr<const CouponDto> coupon,
                      std::shared_ptr<const ProductDto> product, CartItemValues values);

    int64_t cartItemId_;
    std::shared_ptr<const CouponDto> coupon_;
};

}  // namespace pos
