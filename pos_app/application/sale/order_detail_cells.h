#pragma once

#include <optional>
#include <string>

#include "domain/entities/cart_item_entity.h"

namespace pos {

// What the sold-row table of an order's detail shows for one row of the
// stored sale, as texts; the screen only styles them.
struct OrderDetailCells {
    // The unit price: the list price alone, or the list price struck through
    // over the price it was sold at (in red).
    struct Price {
        std::string listPrice;
        std::optional<std::string> soldAt;
        bool operator==(const Price&) const = default;
    };

    // A coupon row has no price; empty then. A negotiated row shows
    // "(契) " and its negotiated price, a row the cashier lowered by at least
    // one yen the price after that; plain digits, rounded half up.
    static Price price(const CartItemEntity& row);
    // The product's tax rate, "10%"; empty for a coupon row.
    static std::string tax(const CartItemEntity& row);
    // "0" for a product row; "- " and the coupon's face value ("- 100",
    // "- 10 %") for a coupon row.
    static std::string discount(const CartItemEntity& row);
    // A product row's amount before tax and coupons, grouped; for a coupon
    // row "- " and the yen it took off its product row in `cart`.
    static std::string bill(const CartItemEntity& row, const Cart& cart);
};

}  // namespace pos
