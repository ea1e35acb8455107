#pragma once

#include <string_view>

#include "domain/dtos/coupon_enums.h"

namespace pos {

// A coupon's face value as the pricing rules can apply it: a percentage from 0
// to 100, an amount of yen from 0 up to what a yen amount can hold. Anything
// else (1e300 percent, a negative or endless amount) fails with
// RecordArgumentError naming the coupon, so the coupon is refused, never applied.
void checkCouponFaceValue(CouponType type, double discountAmount, std::string_view code);

}  // namespace pos
