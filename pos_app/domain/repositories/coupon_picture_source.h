#pragma once

#include <optional>
#include <string>

#include "domain/dtos/coupon_dto.h"

namespace pos {

// The pictures printed on issued-coupon tickets. A ticket whose picture
// cannot be had is printed without it, so a fetch answers none rather than
// fail.
class CouponPictureSource {
public:
    virtual ~CouponPictureSource() = default;

    // The picture's bytes; none when the coupon has no picture or it cannot be had.
    virtual std::optional<std::string> fetch(const CouponDto& coupon) const = 0;
};

}  // namespace pos
