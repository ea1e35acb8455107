/*
 * Swaps each row for a renumbered copy in one forward pass; the copying variant runs the in-place
 * one on its duplicate.
 */
#include "domain/pricing/re_match_id.h"

namespace pos {

Cart ReMatchId::rematchIndexWithId(const Cart& cart) {
    Cart copy = cart;
    internalRematchIndexWithId(copy);
    return copy;
}

void ReMatchId::internalRematchIndexWithId(Cart& cart) {
    const auto n = static_cast<int64_t>(cart.size());
    for (int64_t i = 0; i < n; ++i) {
        auto& row = cart[static_cast<size_t>(i)];
        row = row->copyWith({.id = i});
        if (row->isCoupon()) continue;
        // Stops at the nearest earlier product: with coupons at 0 and 1 and a product at 2, both
        // get 2.
        for (int64_t j = i - 1; j >= 0 && cart[static_cast<size_t>(j)]->isCoupon(); --j) {
            auto& coupon = cart[static_cast<size_t>(j)];
            coupon = coupon->copyWith({.cartItemId = i});
        }
    }
}

}  // namespace pos
