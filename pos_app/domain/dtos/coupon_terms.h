#pragma once

#include "domain/dtos/coupon_dto.h"
#include "domain/dtos/coupon_order_link_dto.h"
#include "domain/dtos/response_coupon_dto.h"

namespace pos {

// The terms a coupon carries into a sale (code, kind, face value, names, use
// dates, applicability) pass between three records: the coupon, its use
// stored with the sale (read back by the history) and the store server's
// answer that issues it. They are listed once, in `couponTerms()` of
// coupon_terms.cpp, one line per term; these copy along that list.

// Into the use stored with a sale.
void writeCouponTerms(const CouponDto& coupon, CouponOrderLinkDto& use);
// Back from a stored use, for the history.
void readCouponTerms(const CouponOrderLinkDto& use, CouponDto& coupon);
// From the answer that issued the coupon; it must name its discount type.
void readCouponTerms(const ResponseCouponDto& issued, CouponDto& coupon);

}  // namespace pos
