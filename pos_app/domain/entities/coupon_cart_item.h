#pragma once

#include <cstdint>
#include <memory>

namespace pos {

struct CouponDto;

// What the two coupon-row kinds add: the coupon and the position of the
// product row it discounts.
class CouponCartItem {
public:
    virtual ~CouponCartItem() = default;
    virtual int64_t cartItemId() const = 0;
    virtual const std::shared_ptr<const CouponDto>& coupon() const = 0;
};

}  // namespace pos
