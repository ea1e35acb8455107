/*
 * Builds, copies and renders the cart row of a coupon. The constructors hand a product and the
 * row's values to the base class and keep the target row's id and the coupon. A copy shares its
 * coupon and product objects with the row it came from. The coupon must not be null, since the
 * rendering methods read through it.
 */
#include "domain/dtos/coupon_cart_item_dto.h"

#include <cmath>

#include "domain/core/domain_log.h"
#include "domain/pricing/money_rounding.h"

namespace pos {

std::shared_ptr<const ProductDto> CouponCartItemDto::placeholderProduct() {
    auto product = std::make_shared<ProductDto>();
    product->idRM = -1;
    product->priceRM = 0;
    product->taxPercentageRM = 0;
    product->isPharmacyRM = false;
    return product;
}

CouponCartItemDto::CouponCartItemDto(int64_t cartItemId, std::shared_ptr<const CouponDto> coupon, CartItemValues values)
    : CouponCartItemDto(KeepProduct{}, cartItemId, std::move(coupon), placeholderProduct(), std::move(values)) {}

// The empty tag only selects this overload, which takes the product as given instead of making a
// new placeholder.
CouponCartItemDto::CouponCartItemDto(KeepProduct, int64_t cartItemId, std::shared_ptr<const CouponDto> coupon,
                                     std::shared_ptr<const ProductDto> product, CartItemValues values)
    : CartItemDto(std::move(product), std::move(values)), cartItemId_(cartItemId), coupon_(std::move(coupon)) {}

CartItem CouponCartItemDto::copyWith(const CartItemCopy& changes) const {
    // Plain new, because the tagged constructor is protected and std::make_shared could not call
    // it.
    return std::shared_ptr<const CouponCartItemDto>(new CouponCartItemDto(
        KeepProduct{}, changes.cartItemId.value_or(cartItemId_), coupon_, productRM_, valuesWith(changes)));
}

std::string CouponCartItemDto::couponTotalText() const {
    try {
        // 150 yen times 2 gives "300"; a percentage coupon has no amount and goes on to the next
        // branch, which ignores the quantity.
        if (auto amount = coupon_->amount()) {
            return std::to_string(MoneyRounding::halfUp(*amount * static_cast<double>(quantityRM_)));
        }
        if (coupon_->isPercentageCoupon()) {
            return std::to_string(static_cast<int64_t>(std::trunc(coupon_->discountAmount()))) + "%";
        }
    } catch (const std::exception& error) {
        domainLog(std::string("coupon total text failed: ") + error.what());
    }
    return "";
}

Json CouponCartItemDto::getRows() const {
    const auto amount = coupon_->amount();
    const auto percentage = coupon_->percentage();
    // The price cell is a pair, yen then percent, with null for the one that does not apply: 12
    // percent gives [null, 12].
    return Json{{"index", id()},
                {"name", coupon_->name()},
                {"tax", "-"},
                {"price",
                 Json::array({amount ? Json(*amount) : Json(nullptr), percentage ? Json(*percentage) : Json(nullptr)})},
                {"quantity", quantity()},
                {"total", couponTotalText()},
                {"delete", ""}};
}

std::string CouponCartItemDto::toString() const {
    return "CouponCartItemDto{index: " + std::to_string(id()) + ", cartItemId: " + std::to_string(cartItemId_) +
           ", coupon: " + coupon_->toString() + "}";
}

}  // namespace pos
