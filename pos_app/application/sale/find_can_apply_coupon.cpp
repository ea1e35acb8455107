/*
 * Decides which rows a coupon may go on, and moves coupons onto a newly added dearer product. Both
 * paths first index the coupon rows by the id of the row they point at, so ids and targets must
 * agree on entry. Neither changes the cart passed in.
 */
#include "application/sale/find_can_apply_coupon.h"

#include <algorithm>
#include <map>
#include <set>

#include "application/sale/coupon_operators.h"
#include "domain/dtos/product_dto.h"
#include "domain/entities/coupon_cart_item.h"
#include "domain/pricing/re_match_id.h"

namespace pos {

namespace {

bool isNegotiated(const CartItemEntity& row) { return row.strategyProduct() != nullptr; }

bool isPlain(const CartItemEntity& row) {
    return row.kind() == CartItemKind::plain || row.kind() == CartItemKind::orderDetail;
}

// The coupon rows of the cart by the id of the row they point at, in cart order.
std::map<int64_t, Cart> couponRowsByTarget(const Cart& cart) {
    std::map<int64_t, Cart> rows;
    for (const auto& r : cart) {
        if (const auto* c = r->asCouponCartItem()) rows[c->cartItemId()].push_back(r);
    }
    return rows;
}

const Cart& couponRowsOf(const std::map<int64_t, Cart>& byTarget, const CartItemEntity& row) {
    // A reference is returned, so the empty case needs a list that outlives the call; a row
    // without an id gets it too.
    static const Cart none;
    const auto it = row.idRM() ? byTarget.find(*row.idRM()) : byTarget.end();
    return it == byTarget.end() ? none : it->second;
}

}  // namespace

Cart FindCanApplyCoupon::findItemsCanApplyCoupon(const Cart& cart, const CouponDto& coupon,
                                                 const CouponWarnings& warnings) {
    const auto byTarget = couponRowsByTarget(cart);
    // The whole cart is checked, also rows the new coupon does not apply to: one plain row with a
    // single-use coupon is enough to refuse.
    for (const auto& row : cart) {
        if (row->isCoupon() || !isPlain(*row)) continue;
        for (const auto& c : couponRowsOf(byTarget, *row)) {
            if (!c->asCouponCartItem()->coupon()->isMultipleUseRM) throw NotMultipleTargetCouponException();
        }
    }

    Cart candidates;
    std::vector<ApplyForStrategyItemException> skipped;
    for (const auto& row : cart) {
        if (row->isCoupon() || !CouponOperators::appliesTo(coupon, row->product()->code())) continue;
        if (isNegotiated(*row)) {
            skipped.emplace_back(row);
        } else {
            candidates.push_back(row);
        }
    }
    if (!candidates.empty()) {
        if (warnings) warnings(skipped);
        return candidates;
    }
    if (!skipped.empty()) throw skipped.front();
    throw NotApplyForOrderException();
}

Cart FindCanApplyCoupon::prioritizeCouponsForNewAddedCartItem(const Cart& cart, const CartItem& newRow) {
    if (cart.size() <= 1) return cart;
    const auto code = newRow->product()->code();
    const auto price = newRow->product()->price();

    const auto byTarget = couponRowsByTarget(cart);
    Cart moving;
    for (const auto& row : cart) {
        // Strictly cheaper: when the new product costs 1000, a row at 800 can give up coupons and
        // another at 1000 keeps its own.
        if (row->isCoupon() || row->product()->price() >= price) continue;
        for (const auto& c : couponRowsOf(byTarget, *row)) {
            if (CouponOperators::appliesTo(*c->asCouponCartItem()->coupon(), code)) moving.push_back(c);
        }
    }

    std::set<std::optional<int64_t>> ids;
    for (const auto& c : moving) ids.insert(c->idRM());
    Cart result = cart;
    // Taken out before being placed again, or prioritizeAndInsertCoupon could find the first one
    // in the cart and add it twice.
    std::erase_if(result, [&ids](const CartItem& r) { return r->isCoupon() && ids.count(r->idRM()) > 0; });
    result = ReMatchId::rematchIndexWithId(result);
    if (moving.empty()) return result;

    CouponOperators::prioritizeAndInsertCoupon(result, moving.front()->asCouponCartItem()->coupon(), {result.front()});
    // Each goes to the very top: if A, B and C move and the new row has no other coupon, the cart
    // starts C, B, A, new row. The 0 is provisional until the renumbering below.
    for (auto it = moving.begin() + 1; it != moving.end(); ++it) {
        result.insert(result.begin(), CouponOperators::newCouponRow(0, (*it)->asCouponCartItem()->coupon()));
    }
    return ReMatchId::rematchIndexWithId(result);
}

}  // namespace pos
