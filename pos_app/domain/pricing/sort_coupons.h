#pragma once

#include <memory>
#include <vector>

#include "domain/dtos/coupon_dto.h"
#include "domain/entities/cart_item_entity.h"

namespace pos {

using CouponList = std::vector<std::shared_ptr<const CouponDto>>;

// The effect of the coupons of one row (in the given order) on one unit.
struct SortCoupons {
    // The unit price after the coupons, applied in list order (a percentage
    // multiplies, an amount subtracts), rounded to two decimals and never
    // below 0. A strategy row starts from its negotiated price, its staff
    // discount not taken off.
    static double getPriceAfterCouponDiscountAndStaffDiscount(const CouponList& coupons, const CartItemEntity& row);

    // What the coupons take off one unit: every percentage first, then every
    // amount, rounded to two decimals. It may exceed the unit's price.
    static double getTotalCouponDiscountIncludeStaffDiscount(const CouponList& coupons, const CartItemEntity& row);
};

}  // namespace pos
