#pragma once

#include <cstdint>
#include <vector>

#include "domain/entities/cart_item_entity.h"
#include "domain/pricing/sort_coupons.h"

namespace pos {

// Every amount of a cart: pure functions of its rows. Reals stay reals until
// a rule rounds: a unit after coupons to two decimals, each sum half up to
// whole yen once (two rows of 1006 yen at 8 % owe 161 yen tax, not 2 x 80).
// The coupons of a row are the coupon rows whose `cartItemId` is the row's
// `id`, in cart order; looking them up reads the row's `id`.
struct CartItemPrice {
    static Cart getAllCouponCartItemByProductItemInCart(const Cart& cart, const CartItemEntity& row);
    static Cart getAllCouponCartItemByCartIndex(const Cart& cart, int64_t position);
    // The strategy rows of the same product code, in cart order.
    static Cart getAllStrategyCartItemByProductItemInCart(const Cart& cart, const CartItemEntity& row);

    // One unit of the row after its coupons.
    static double getPriceAfterCouponDiscountAndStaffDiscount(const Cart& cart, const CartItemEntity& row);

    // Tax of the rows at exactly 8 % (10 %): the coupons reduce one unit of a
    // row, the other units stand at the staff-discounted price.
    static int64_t getTax8Value(const Cart& cart);
    static int64_t getTax10Value(const Cart& cart);
    // What the rows at exactly 8 % (10 %) cost, tax included.
    static int64_t getBillForProductsWithTax8Value(const Cart& cart);
    static int64_t getBillForProductsWithTax10Value(const Cart& cart);
    // Every row, before tax and coupons.
    static int64_t getTotalBill(const Cart& cart);
    // Items, coupon rows not counted.
    static int64_t getTotalQuantity(const Cart& cart);
    // What the row's coupons take off one unit.
    static int64_t getCouponValueOnCartItemRoundedValue(const Cart& cart, const CartItemEntity& row);
    // The same for every row of the cart, in cart order, in one pass: what
    // check-out stores on each line (a coupon row gets what the rule gives it).
    static std::vector<int64_t> getCouponValueOnEveryCartItemRoundedValue(const Cart& cart);

    // The row's tax without its coupons, not rounded.
    static double getTaxValue(const CartItemEntity& row);
    // The row's amount before tax and coupons, not rounded.
    static double getTotalBillNoTaxAndNoCouponDiscount(const CartItemEntity& row);
};

}  // namespace pos
