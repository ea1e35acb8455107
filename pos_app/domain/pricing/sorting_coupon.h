#pragma once

#include <functional>

#include "domain/pricing/sort_coupons.h"

namespace pos {

// The order of the coupons on one product row: percentage coupons before
// amount coupons, each from the largest down.
struct SortingCoupon {
    // Below 0 when `a` goes before `b`, above 0 when after, 0 when they rank alike.
    static int sortCouponFormula(const CouponDto& a, const CouponDto& b);
    // A stable sort by that rule into a new list; the given list is kept.
    static CouponList sortByPercentageThenAmount(const CouponList& coupons);
};

}  // namespace pos
