/*
 * Lets a test describe a stored cart row by row and turns it into the DTO rows of an order. Calls
 * to `product` and `coupon` only append descriptions, and their order is the order of the rows.
 * `build` then walks that list once, deriving the ids and the links from coupon to product from
 * the positions.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "domain/dtos/detail_product_dto.h"
#include "domain/dtos/order_detail_cart_item_dto.h"
#include "domain/dtos/order_detail_coupon_cart_item_dto.h"
#include "domain/dtos/order_detail_coupon_dto.h"
#include "domain/dtos/order_detail_strategy_cart_item_dto.h"
#include "domain/dtos/strategy_product_dto.h"

namespace pos::test {

// What a test states about a product row; with the defaults, a code and a name are enough for a
// single piece at 100.
struct StoredLine {
    std::string code;
    std::string name;
    int64_t quantity = 1;
    int64_t sellPrice = 100;
    int64_t taxPercentage = 10;
    bool pharmacy = false;
    std::optional<int64_t> listPrice = std::nullopt;  // the price without tax; the selling price when none
    bool negotiated = false;                          // sold at the member's negotiated price
};

// What a test states about a coupon row; the value serves as both the coupon's value and its
// discount amount.
struct StoredCoupon {
    std::string name;
    int64_t couponValue = 0;
    std::vector<std::string> applicableProducts = {};
    // The product row the coupon names; by default the one below its run.
    std::optional<int64_t> cartItemId = std::nullopt;
};

// A stored sale's cart rows as the sale history rebuilds them, written top to
// bottom: the newest product first, each product's coupon rows directly above
// it. Row ids are positions; a coupon row names the product row below its run.
class StoredCart {
public:
    // Returns the cart itself so that calls chain; a product's coupons must be added before it.
    StoredCart& product(StoredLine line) {
        items_.push_back(Item{std::move(line), std::nullopt});
        return *this;
    }
    StoredCart& coupon(StoredCoupon coupon) {
        items_.push_back(Item{std::nullopt, std::move(coupon)});
        return *this;
    }

    // Leaves the descriptions untouched, so it can be called again, for instance with another
    // order id, and makes new row objects each time. For coupon, coupon, product the ids are 0, 1
    // and 2, and both coupons name row 2.
    Cart build(const std::string& orderUuid = "order-1") const {
        Cart rows;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const auto id = static_cast<int64_t>(i);
            if (const auto& line = items_[i].line) {
                DetailProductDto::Values values;
                values.code = line->code;
                values.name14 = line->name;
                values.name25 = line->name;
                values.isPharmacy = line->pharmacy;
                values.taxPercentage = line->taxPercentage;
                values.quantity = line->quantity;
                values.sellPrice = line->sellPrice;
                // With a list price of 100 and a selling price of 110, `price` is 100; without a
                // list price it is 110.
                values.price = line->listPrice.value_or(line->sellPrice);
                auto product = std::make_shared<const DetailProductDto>(values);
                const CartItemValues rowValues{.idRM = id, .quantityRM = line->quantity};
                // A negotiated line keeps the same product and adds a strategy whose new price
                // equals the product's selling price.
                if (line->negotiated) {
                    auto strategy = std::make_shared<StrategyProductDto>();
                    strategy->productCodeRM = line->code;
                    strategy->newPriceRM = line->sellPrice;
                    strategy->customerCodeRM = "M0001";
                    rows.push_back(std::make_shared<const OrderDetailStrategyCartItemDto>(strategy, product, orderUuid,
                                                                                          rowValues));
                } else {
                    rows.push_back(std::make_shared<const OrderDetailCartItemDto>(product, orderUuid, rowValues));
                }
                continue;
            }
            // Safe to dereference because an item without a line was added by `coupon`.
            const StoredCoupon& coupon = *items_[i].coupon;
            // Stays -1 when no product follows the coupon.
            int64_t below = -1;
            // Skips the other coupons of the run and stops at the first product, so later products
            // are not considered.
            for (std::size_t j = i + 1; j < items_.size(); ++j) {
                if (items_[j].line) {
                    below = static_cast<int64_t>(j);
                    break;
                }
            }
            CouponOrderLinkDto use;
            // The code comes from the position, so it is unique within a cart but changes when
            // rows are inserted above.
            use.couponCodeRM = "C" + std::to_string(i);
            use.nameRM = coupon.name;
            use.couponTypeRM = CouponType::amount;
            use.couponValueRM = coupon.couponValue;
            use.discountAmountRM = static_cast<double>(coupon.couponValue);
            use.applicableProductsRM = coupon.applicableProducts;
            // A `cartItemId` given by the test wins over the row found, and it is not checked
            // against the cart.
            rows.push_back(std::make_shared<const OrderDetailCouponCartItemDto>(
                coupon.cartItemId.value_or(below), std::make_shared<const OrderDetailCouponDto>(use, orderUuid),
                CartItemValues{.idRM = id}));
        }
        return rows;
    }

private:
    // Exactly one of the two is set, by `product` or `coupon`; `build` relies on this.
    struct Item {
        std::optional<StoredLine> line;
        std::optional<StoredCoupon> coupon;
    };
    std::vector<Item> items_;
};

}  // namespace pos::test
