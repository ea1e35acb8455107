#pragma once

#include <cstdint>
#include <vector>

#include "domain/core/json.h"
#include "domain/dtos/reserved_coupon_link_dto.h"

namespace pos {

// The coupon rows of held carts (table `reserved_coupon_links`).
class LocalReservedCouponLinkRepository {
public:
    virtual ~LocalReservedCouponLinkRepository() = default;

    // An empty list stores nothing and runs no statement.
    virtual std::vector<ReservedCouponLinkDto> insert(const std::vector<ReservedCouponLinkDto>& links) = 0;
    // The held cart's coupon rows joined with their coupons, as row maps with
    // the row's own columns under "rcp.", in held order. Each row comes once,
    // with the newest coupon of its code; a coupon no longer stored drops out.
    virtual std::vector<Json> getByReservedIdJoinWithCouponTable(int64_t reservedId) = 0;
    virtual void createDB() = 0;
};

}  // namespace pos
