#pragma once

#include <cstdint>

#include "domain/entities/cart_item_entity.h"
#include "platform/state_holder.h"

namespace pos {

// The totals panel's figures of one cart.
struct CashViewState {
    Cart cartItems;
    // Quantities of the product rows; coupon rows never count.
    int64_t numberOfItems = 0;
    int64_t tax10Value = 0;
    int64_t tax8Value = 0;
    int64_t couponValue = 0;
    // One point per full 100 yen of `totalBill`.
    int64_t totalPoint = 0;
    // The total before tax, after coupons.
    int64_t totalBill = 0;
    // `totalBill` with both taxes: what the cash dialog asks and the sale stores.
    int64_t finalBill = 0;

    // The figures of `cart`, by the pricing rules of the cart rows.
    static CashViewState of(const Cart& cart);

    bool operator==(const CashViewState& other) const;
};

// Follows the checkout's cart (the panel hands each new one) and publishes
// its figures; it never changes the cart.
class CashViewCubit : public StateHolder<CashViewState> {
public:
    CashViewCubit() : StateHolder(CashViewState{}) {}
    void updateCartItems(const Cart& rows) { emit(CashViewState::of(rows)); }
};

}  // namespace pos
