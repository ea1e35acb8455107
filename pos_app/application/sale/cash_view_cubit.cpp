/*
 * Turns a cart into the figures of the totals panel, each built on the ones before it, and
 * compares two sets of figures so that an unchanged cart can be recognised.
 */
#include "application/sale/cash_view_cubit.h"

#include "application/sale/cart_items_utilities.h"
#include "application/sale/check_out_state.h"
#include "domain/pricing/cart_item_price.h"

namespace pos {

CashViewState CashViewState::of(const Cart& cart) {
    CashViewState figures;
    figures.cartItems = cart;
    for (const auto& row : cart) {
        if (!row->isCoupon()) figures.numberOfItems += row->quantity();
    }
    figures.couponValue = CartItemsUtilities::getTotalCouponValue(cart);
    figures.tax10Value = CartItemPrice::getTax10Value(cart);
    figures.tax8Value = CartItemPrice::getTax8Value(cart);
    // Coupons come off here, before the taxes are added below: rows worth 1000 with 100 of coupons
    // give 900, and taxes of 24 and 70 then make a final bill of 994.
    figures.totalBill = CartItemPrice::getTotalBill(cart) - figures.couponValue;
    figures.finalBill = figures.totalBill + figures.tax8Value + figures.tax10Value;
    // The points the sale stores: floor, also below zero.
    figures.totalPoint = CartItemsUtilities::getTotalPoint(cart);
    return figures;
}

bool CashViewState::operator==(const CashViewState& other) const {
    return sameRows(cartItems, other.cartItems) && numberOfItems == other.numberOfItems &&
           tax10Value == other.tax10Value && tax8Value == other.tax8Value && couponValue == other.couponValue &&
           totalPoint == other.totalPoint && totalBill == other.totalBill && finalBill == other.finalBill;
}

}  // namespace pos
