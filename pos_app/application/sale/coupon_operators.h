#pragma once

#include <cstddef>
#include <memory>

#include "domain/dtos/coupon_dto.h"
#include "domain/entities/cart_item_entity.h"
#include "domain/pricing/sort_coupons.h"

namespace pos {

// Placing a coupon on the cart: the candidate row that gains most from it,
// together with the coupons of the cart that also apply to that row, takes
// it; the coupons then stand directly above the row in the order in which
// they act, percentages before amounts, the nearest acting first.
struct CouponOperators {
    struct Target {
        CartItem row;
        // The coupons of the cart that go onto the row with the new one.
        CouponList coupons;
    };

    // The coupons of every coupon row, in cart order.
    static CouponList getAllCouponInCart(const Cart& cart);

    // The dearest candidate, unless a candidate to which coupons of the cart
    // apply gains more from them and the new coupon together (or as much,
    // being dearer). Candidates are rows of the cart, at least one.
    static Target priorityNewCoupon(const Cart& cart, const std::shared_ptr<const CouponDto>& coupon,
                                    const Cart& candidates);
    // Removes every coupon row that holds one of the coupons (the records
    // themselves, wherever they stand) and renumbers; answers the new
    // position of the row that stood at `keep`.
    static size_t deleteDuplicatedCouponAndRematchCouponId(Cart& cart, const CouponList& coupons, size_t keep);
    // One new coupon row per coupon directly above the row at `position`,
    // percentages first and larger first nearest the row; then renumbers.
    static void updateNewCouponsForAnItem(Cart& cart, size_t position, const CouponList& coupons);
    // The three steps above, on the cart itself.
    static void prioritizeAndInsertCoupon(Cart& cart, const std::shared_ptr<const CouponDto>& coupon,
                                          const Cart& candidates);

    // A coupon row not yet placed, for the row at `position`.
    static CartItem newCouponRow(int64_t position, std::shared_ptr<const CouponDto> coupon);
    // The coupon discounts the product with this code.
    static bool appliesTo(const CouponDto& coupon, const std::string& productCode);
};

}  // namespace pos
