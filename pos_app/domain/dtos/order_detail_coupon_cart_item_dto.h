#pragma once

#include "domain/dtos/coupon_cart_item_dto.h"

namespace pos {

// A coupon use of a stored sale, read back as a cart row.
class OrderDetailCouponCartItemDto : public CouponCartItemDto {
public:
    using CouponCartItemDto::CouponCartItemDto;

    CartItemKind kind() const override { return CartItemKind::orderDetailCoupon; }
    int64_t sellPrice() const override { return 0; }
    // Rebuilt through the public form, so the copy gets a new placeholder.
    CartItem copyWith(const CartItemCopy& changes) const override {
        return std::make_shared<const OrderDetailCouponCartItemDto>(changes.cartItemId.value_or(cartItemId_), coupon_,
                                                                    valuesWith(changes));
    }
    Json getRows() const override {
        return Json{{"name", coupon_->name()}, {"code", coupon_->code()}, {"price", "-"}, {"tax", "-"},
                    {"quantity", quantity()},  {"discount", ""},          {"bill", ""}};
    }
};

}  // namespace pos
