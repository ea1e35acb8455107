#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "domain/core/json.h"

namespace pos {

class ProductDto;
struct DiscountDto;
class StrategyProductDto;
class CouponCartItem;
class CartItemEntity;

// A cart is a flat list of immutable rows shared by pointer: copying a cart
// is cheap and a change makes new rows (copyWith). Each row's `id` is its
// position; the coupon rows of a product row stand directly before it.
using CartItem = std::shared_ptr<const CartItemEntity>;
using Cart = std::vector<CartItem>;

enum class CartItemKind {
    plain,                // CartItemDto
    changedPrice,         // ChangedPriceCartItemDto
    strategy,             // StrategyCartItemDto
    coupon,               // CouponCartItemDto
    orderDetail,          // OrderDetailCartItemDto
    orderDetailStrategy,  // OrderDetailStrategyCartItemDto
    orderDetailCoupon,    // OrderDetailCouponCartItemDto
};

// The values a copy replaces; what is not given stays as it was, so a copy
// cannot remove a staff discount. `cartItemId` is read by coupon rows only.
struct CartItemCopy {
    std::optional<int64_t> id = std::nullopt;
    std::optional<int64_t> quantity = std::nullopt;
    std::shared_ptr<const DiscountDto> staffDiscount = nullptr;
    std::optional<int64_t> cartItemId = std::nullopt;
};

// One row of the cart, whatever its kind.
class CartItemEntity {
public:
    virtual ~CartItemEntity() = default;

    virtual CartItemKind kind() const = 0;

    virtual const std::optional<int64_t>& idRM() const = 0;
    // The position; a row that has none fails with NullValueError.
    int64_t id() const;
    virtual int64_t quantity() const = 0;
    virtual const std::optional<std::string>& orderUuid() const = 0;
    virtual const std::shared_ptr<const ProductDto>& product() const = 0;
    // The cashier's price change, or null.
    virtual const std::shared_ptr<const DiscountDto>& staffDiscount() const = 0;

    virtual std::string name() const = 0;
    virtual std::string name14() const = 0;
    virtual bool isPharmacy() const = 0;
    virtual int64_t taxPercentage() const = 0;
    virtual int64_t priceNoTax() const = 0;
    virtual int64_t staffDiscountValue() const = 0;
    virtual double afterStaffDiscountPrice() const = 0;
    virtual std::optional<double> newPrice() const = 0;
    // Only rows rebuilt from a stored sale and strategy rows know a selling
    // price; the others fail with UnsupportedError.
    virtual int64_t sellPrice() const = 0;
    virtual int64_t changedPriceBeforeTax() const = 0;

    // The negotiated price of a strategy row, or null.
    virtual const StrategyProductDto* strategyProduct() const = 0;
    // This row as a coupon row, or null.
    virtual const CouponCartItem* asCouponCartItem() const = 0;
    bool isCoupon() const { return asCouponCartItem() != nullptr; }

    virtual CartItem copyWith(const CartItemCopy& changes) const = 0;

    // {"index", "quantity", "order_uuid"}
    virtual Json toJson() const = 0;
    virtual Json getRows() const = 0;
    virtual std::string toString() const = 0;

    virtual bool equals(const CartItemEntity& other) const = 0;
    virtual std::size_t hash() const = 0;
};

inline bool operator==(const CartItemEntity& a, const CartItemEntity& b) { return a.equals(b); }

}  // namespace pos
