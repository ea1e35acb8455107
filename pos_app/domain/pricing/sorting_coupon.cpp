/*
 * Ranks coupons with a three-way comparison and sorts a copied list of pointers by it.
 */
#include "domain/pricing/sorting_coupon.h"

#include <algorithm>

namespace pos {

namespace {
template <typename T>
int compare(const T& x, const T& y) {
    return x < y ? -1 : (y < x ? 1 : 0);
}
}  // namespace

int SortingCoupon::sortCouponFormula(const CouponDto& a, const CouponDto& b) {
    const auto pa = a.percentage();
    const auto pb = b.percentage();
    // A coupon carrying both values ranks by its percentage alone; amounts count only when neither
    // side has a percentage.
    if (pa && !pb) return -1;
    if (!pa && pb) return 1;
    // Swapped arguments give descending order: for 20 % against 10 %, compare(10, 20) is -1, so 20
    // % goes first.
    if (pa && pb) return compare(*pb, *pa);
    const auto aa = a.amount();
    const auto ab = b.amount();
    if (aa && !ab) return -1;
    if (!aa && ab) return 1;
    if (!aa && !ab) return 0;
    return compare(*ab, *aa);
}

CouponList SortingCoupon::sortByPercentageThenAmount(const CouponList& coupons) {
    CouponList sorted = coupons;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return sortCouponFormula(*a, *b) < 0; });
    return sorted;
}

}  // namespace pos
