/*
 * Works on its own copy of the coupon; a date that is absent stays absent.
 */
#include "infrastructure/impl_repositories/coupon_times.h"

namespace pos {

CouponDto withStoredTimes(CouponDto coupon) {
    for (auto* time : {&coupon.useFromDateRM, &coupon.useToDateRM, &coupon.validFromDateRM, &coupon.validToDateRM}) {
        if (*time) *time = time->value().toLocal();
    }
    return coupon;
}

}  // namespace pos
