#pragma once

#include "domain/core/json.h"
#include "domain/dtos/coupon_dto.h"

namespace pos {

// A coupon's dates as its columns hold them: the register's wall-clock time.
// The store server's moments are written as that wall time; the database
// hands the wall time back marked UTC, and read it is the register's own
// time again, so a use period compares with now at the moment it means.
CouponDto withStoredTimes(CouponDto coupon);
CouponDto withReadTimes(CouponDto coupon);
// The same for a coupon's columns in a joined row.
Json withReadTimes(Json row);

}  // namespace pos
