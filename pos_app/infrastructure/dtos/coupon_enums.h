#pragma once

namespace pos {

// The coupon enumerations, in declaration order. The store server sends them
// by name; the register's own coupon table keeps numeric codes.
enum class CouponType { percentage, amount };
enum class CouponReleaseCondition { invoice, product, unconditional };
enum class CouponStatus { active, deActive };
enum class CouponDayOfWeek { mon, tue, wed, thu, fri, sat, sun };

}  // namespace pos
