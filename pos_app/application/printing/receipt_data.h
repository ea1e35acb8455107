#pragma once

#include <optional>
#include <string>
#include <vector>

#include "application/printing/receipt_lines.h"
#include "domain/core/date_time.h"
#include "domain/dtos/coupon_dto.h"
#include "domain/dtos/order_dto.h"
#include "domain/dtos/store_dto.h"

namespace pos {

// Everything one receipt shows. Each print builds its own, so two prints
// that overlap never share one.
struct ReceiptData {
    OrderDto order;
    std::vector<ReceiptLine> lines;
    StoreDto store;
    std::vector<CouponDto> issuedCoupons;
    // The picture bytes of each issued coupon, in the same order; none where
    // a coupon has no picture or it could not be fetched.
    std::vector<std::optional<std::string>> couponPictures;
    // Stands for the order's time when the order has none.
    DateTime printedAt;
};

}  // namespace pos
