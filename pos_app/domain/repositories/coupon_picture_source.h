#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/dtos/coupon_dto.h"

namespace pos {

// The pictures printed on issued-coupon tickets. A ticket whose picture
// cannot be had is printed without it, so a fetch answers none rather than
// fail.
class CouponPictureSource {
public:
    virtual ~CouponPictureSource() = default;

    // One entry per coupon, in their order: the picture's bytes; none when the
    // coupon has no picture or it cannot be had. A receipt's pictures are
    // fetched at once, so an unreachable host holds it for one time limit.
    virtual std::vector<std::optional<std::string>> fetchAll(const std::vector<CouponDto>& coupons) const = 0;
    std::optional<std::string> fetch(const CouponDto& coupon) const { return fetchAll({coupon}).front(); }
};

}  // namespace pos
