#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "domain/entities/cart_item_entity.h"

namespace pos {

// A coupon as the receipt prints it under its product.
struct ReceiptCoupon {
    std::string name;
    int64_t couponValue = 0;  // the yen it took off in the sale

    bool operator==(const ReceiptCoupon&) const = default;
};

// One product line of a receipt with the coupons used on it.
struct ReceiptLine {
    CartItem product;  // its quantity is that of every row merged into it
    std::vector<ReceiptCoupon> coupons;
};

// Turns a stored sale's cart rows into the receipt's product lines.
class ReceiptLines {
public:
    // `storedRows` in the stored cart's order: the newest product first, a
    // product's coupon rows directly before it. The lines come oldest product
    // first. Rows of one product are merged into one line (quantities summed,
    // the first row's other values kept) only when their unit selling prices
    // are equal. A coupon goes under the line of the row it was applied to;
    // a coupon whose row is unknown goes to the line of the dearest product
    // (price without tax) that it applies to, the earliest of equals, and
    // one that applies to no line is left off.
    static std::vector<ReceiptLine> group(const Cart& storedRows);
};

}  // namespace pos
