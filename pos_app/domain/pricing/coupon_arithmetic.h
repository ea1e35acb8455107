#pragma once

#include <cstdint>

#include "domain/dtos/coupon_dto.h"
#include "domain/dtos/strategy_product_dto.h"
#include "domain/entities/cart_item_entity.h"
#include "domain/pricing/money_rounding.h"

namespace pos::coupon_arithmetic {

// The arithmetic of a row's coupons over any way of walking them:
// `forEachCoupon(visit)` calls visit(const CouponDto&) for each coupon of the
// row in order, and may be asked to walk them more than once. So a list, the
// whole cart or a slice of an index all price a row the same, and none of
// them has to gather the coupons into a list first.

inline double remainingFraction(int64_t percentage) { return (100 - static_cast<double>(percentage)) / 100; }

// One unit after the coupons in order (a percentage multiplies, an amount
// subtracts), rounded to two decimals, never below 0. A strategy row starts
// from its negotiated price.
template <typename ForEachCoupon>
double unitAfterCoupons(const ForEachCoupon& forEachCoupon, const CartItemEntity& row) {
    const auto* negotiated = row.strategyProduct();
    double price = negotiated ? static_cast<double>(negotiated->newPrice()) : row.afterStaffDiscountPrice();
    forEachCoupon([&](const CouponDto& coupon) {
        if (auto p = coupon.percentage()) {
            price = price * remainingFraction(*p);
        } else if (auto a = coupon.amount()) {
            price = price - *a;
        }
    });
    const double rounded = MoneyRounding::twoDecimals(price);
    return rounded > 0 ? rounded : 0.0;
}

// What the coupons take off one unit: every percentage first, then every
// amount, rounded to two decimals.
template <typename ForEachCoupon>
double discountOfCoupons(const ForEachCoupon& forEachCoupon, const CartItemEntity& row) {
    const double start = row.afterStaffDiscountPrice();
    double price = start;
    forEachCoupon([&](const CouponDto& coupon) {
        if (auto p = coupon.percentage()) price = price * remainingFraction(*p);
    });
    forEachCoupon([&](const CouponDto& coupon) {
        if (auto a = coupon.amount()) price = price - *a;
    });
    return MoneyRounding::twoDecimals(start - price);
}

}  // namespace pos::coupon_arithmetic
