#pragma once

#include <cstdint>
#include <string>

#include "domain/core/record.h"

namespace pos {

// One coupon row of a held cart, a row of `reserved_coupon_links`. Every value
// is required.
struct ReservedCouponLinkDto {
    int64_t idRM = 0;  // the row's position in the cart when written; the database assigns the stored id
    int64_t indexRM = 0;
    std::string couponCodeRM{};
    int64_t reservedIdRM = 0;
    int64_t productItemIndexRM = 0;  // position of the product row that the coupon discounts

    static constexpr auto columns() {
        return std::tuple{field("id", &ReservedCouponLinkDto::idRM), field("index", &ReservedCouponLinkDto::indexRM),
                          field("coupon_code", &ReservedCouponLinkDto::couponCodeRM),
                          field("reserved_id", &ReservedCouponLinkDto::reservedIdRM),
                          field("product_item_index", &ReservedCouponLinkDto::productItemIndexRM)};
    }
};

}  // namespace pos
