#include "domain/pricing/sort_coupons.h"

#include "domain/dtos/strategy_product_dto.h"
#include "domain/pricing/money_rounding.h"

namespace pos {

namespace {
double remainingFraction(int64_t percentage) { return (100 - static_cast<double>(percentage)) / 100; }
}  // namespace

double SortCoupons::getPriceAfterCouponDiscountAndStaffDiscount(const CouponList& coupons, const CartItemEntity& row) {
    const auto* negotiated = row.strategyProduct();
    double price = negotiated ? static_cast<double>(negotiated->newPrice()) : row.afterStaffDiscountPrice();
    for (const auto& coupon : coupons) {
        if (auto p = coupon->percentage()) {
            price = price * remainingFraction(*p);
        } else if (auto a = coupon->amount()) {
            price = price - *a;
        }
    }
    const double rounded = MoneyRounding::twoDecimals(price);
    return rounded > 0 ? rounded : 0.0;
}

double SortCoupons::getTotalCouponDiscountIncludeStaffDiscount(const CouponList& coupons, const CartItemEntity& row) {
    const double start = row.afterStaffDiscountPrice();
    double price = start;
    for (const auto& coupon : coupons) {
        if (auto p = coupon->percentage()) price = price * remainingFraction(*p);
    }
    for (const auto& coupon : coupons) {
        if (auto a = coupon->amount()) price = price - *a;
    }
    return MoneyRounding::twoDecimals(start - price);
}

}  // namespace pos
