/*
 * Builds products, coupons and cart rows from the few values a pricing test varies, with the other
 * fields fixed or left at their defaults. Products and coupons go into plain, price-changed,
 * negotiated or coupon rows, and `numbered` turns a list of those rows into a cart. A coupon's
 * link must therefore be written as the position its product row will have in the finished list.
 */
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "domain/dtos/cart_item_dto.h"
#include "domain/dtos/changed_price_cart_item_dto.h"
#include "domain/dtos/coupon_cart_item_dto.h"
#include "domain/dtos/strategy_cart_item_dto.h"

// Small builders for carts in tests: a cart is written top to bottom as the
// register shows it, and `numbered` gives each row its position as id.
namespace pos::testing {

// Every product gets id 1 and, unless a code is passed, the same code, so a test that tells
// products apart must pass its own.
inline std::shared_ptr<const ProductDto> product(int64_t price, int64_t tax, std::string code = "4901234567894") {
    auto p = std::make_shared<ProductDto>();
    p->idRM = 1;
    p->codeRM = std::move(code);
    p->priceRM = price;
    p->taxPercentageRM = tax;
    p->name25RM = "商品";
    return p;
}

inline std::shared_ptr<const CouponDto> coupon(CouponType type, double value, std::string code = "C") {
    auto c = std::make_shared<CouponDto>();
    c->codeRM = std::move(code);
    c->nameRM = "クーポン";
    c->couponTypeRM = type;
    c->discountAmountRM = value;
    return c;
}
inline std::shared_ptr<const CouponDto> percent(double p) { return coupon(CouponType::percentage, p); }
inline std::shared_ptr<const CouponDto> yenOff(double yen) { return coupon(CouponType::amount, yen); }

inline CartItem plain(std::shared_ptr<const ProductDto> p, int64_t quantity = 1) {
    return std::make_shared<const CartItemDto>(std::move(p), CartItemValues{.quantityRM = quantity});
}

// A row whose price the cashier changed by `yen` off (negative: raised).
inline CartItem changed(std::shared_ptr<const ProductDto> p, int64_t yen, int64_t quantity = 1) {
    return std::make_shared<const ChangedPriceCartItemDto>(
        std::move(p), CartItemValues{.quantityRM = quantity, .staffDiscountRM = StaffDiscountDto::fromYen(yen)});
}

inline std::shared_ptr<const StrategyProductDto> negotiated(int64_t newPrice,
                                                            std::string productCode = "4901234567894") {
    auto s = std::make_shared<StrategyProductDto>();
    s->productCodeRM = std::move(productCode);
    s->customerCodeRM = "M0001";
    s->createdStrategyUserCodeRM = "U1";
    s->createdStrategyStoreCodeRM = "S1";
    s->newPriceRM = newPrice;
    return s;
}

// Leaving out `staffYen` gives the row a null staff discount, not a discount of 0 yen.
inline CartItem strategy(int64_t newPrice, std::shared_ptr<const ProductDto> p, int64_t quantity = 1,
                         std::optional<int64_t> staffYen = std::nullopt) {
    // Both arguments may use `p`: std::move is only a cast here, and the pointer is taken over
    // inside make_shared, after p->code() has been read.
    return std::make_shared<const StrategyCartItemDto>(
        negotiated(newPrice, p->code()), std::move(p),
        CartItemValues{.quantityRM = quantity,
                       .staffDiscountRM = staffYen ? StaffDiscountDto::fromYen(*staffYen) : nullptr});
}

inline CartItem couponFor(int64_t cartItemId, std::shared_ptr<const CouponDto> c) {
    return std::make_shared<const CouponCartItemDto>(cartItemId, std::move(c));
}

// Each row's id becomes its position; coupon links stay as written.
inline Cart numbered(std::initializer_list<CartItem> rows) {
    Cart cart(rows);
    // Rows are shared pointers to const, so a renumbered copy replaces each one and the row
    // objects passed in keep their own id.
    for (size_t i = 0; i < cart.size(); ++i) cart[i] = cart[i]->copyWith({.id = static_cast<int64_t>(i)});
    return cart;
}

}  // namespace pos::testing
