/*
 * Adapts a coupon list to the visitor form the shared coupon arithmetic takes; both methods wrap
 * the list in a walker and add no rule of their own.
 */
#include "domain/pricing/sort_coupons.h"

#include "domain/pricing/coupon_arithmetic.h"

namespace pos {

namespace {

// Walks a list of coupons in its order.
struct InList {
    // Held by reference, so the list must outlive the walker.
    const CouponList& coupons;
    template <typename Visit>
    void operator()(const Visit& visit) const {
        // Dereferenced without a check: the list must hold no null pointers.
        for (const auto& coupon : coupons) visit(*coupon);
    }
};

}  // namespace

double SortCoupons::getPriceAfterCouponDiscountAndStaffDiscount(const CouponList& coupons, const CartItemEntity& row) {
    return coupon_arithmetic::unitAfterCoupons(InList{coupons}, row);
}

double SortCoupons::getTotalCouponDiscountIncludeStaffDiscount(const CouponList& coupons, const CartItemEntity& row) {
    return coupon_arithmetic::discountOfCoupons(InList{coupons}, row);
}

}  // namespace pos
