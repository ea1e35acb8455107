#pragma once

#include "domain/dtos/coupon_dto.h"

namespace pos {

// A coupon's dates as its columns hold them: the register's wall-clock time.
// The store server's moments are written as that wall time, and they read
// back as the register's own time, so a use period compares with now at the
// moment it means.
CouponDto withStoredTimes(CouponDto coupon);

}  // namespace pos
