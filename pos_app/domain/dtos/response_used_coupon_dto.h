#pragma once

#include <string>
#include <tuple>

#include "domain/core/record.h"

namespace pos {

// One item of the store server's answer to a check of used coupon codes.
struct ResponseUsedCouponDto {
    std::string barCode;
    bool available = false;
    std::string message;  // the server's explanation; never shown

    bool operator==(const ResponseUsedCouponDto&) const = default;

    static constexpr auto columns() {
        return std::tuple{field("barCode", &ResponseUsedCouponDto::barCode),
                          field("available", &ResponseUsedCouponDto::available),
                          field("message", &ResponseUsedCouponDto::message)};
    }
};

using ResponseUsedCouponEntity = ResponseUsedCouponDto;

}  // namespace pos
