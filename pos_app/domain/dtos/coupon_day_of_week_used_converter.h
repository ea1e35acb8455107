#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "domain/core/json.h"
#include "domain/dtos/coupon_enums.h"

namespace pos {

// The days a coupon may be used on, stored as their codes joined by ", ".
// Null reads as the empty list; no list and the empty list are written as
// null, which reads back as the empty list.
struct CouponDayOfWeekUsedConverter {
    using Days = std::optional<std::vector<CouponDayOfWeek>>;

    Days read(const Json& v, std::string_view key) const;
    Json write(const Days& days) const;
};

}  // namespace pos
