/*
 * Chooses the product row a new coupon goes on and rebuilds the coupon rows above it.
 * prioritizeAndInsertCoupon runs the steps: priorityNewCoupon picks the row and the cart coupons
 * to gather there, the rows holding those coupons are removed, and fresh coupon rows are inserted
 * at the row's new position. Removing and inserting both shift positions, so each ends by
 * renumbering the cart, and the row's position is carried from one step to the next.
 */
#include "application/sale/coupon_operators.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "domain/dtos/coupon_cart_item_dto.h"
#include "domain/entities/coupon_cart_item.h"
#include "domain/pricing/re_match_id.h"
#include "domain/pricing/sorting_coupon.h"
#include "domain/utils/collection/maximum_and_minimum.h"

namespace pos {

namespace {

bool contains(const Cart& rows, const CartItemEntity& row) {
    return std::any_of(rows.begin(), rows.end(), [&row](const CartItem& r) { return *r == row; });
}

}  // namespace

CouponList CouponOperators::getAllCouponInCart(const Cart& cart) {
    CouponList coupons;
    for (const auto& row : cart) {
        if (const auto* c = row->asCouponCartItem()) coupons.push_back(c->coupon());
    }
    return coupons;
}

bool CouponOperators::appliesTo(const CouponDto& coupon, const std::string& productCode) {
    const auto& codes = coupon.applicableProductsRM;
    return std::find(codes.begin(), codes.end(), productCode) != codes.end();
}

CartItem CouponOperators::newCouponRow(int64_t position, std::shared_ptr<const CouponDto> coupon) {
    return std::make_shared<const CouponCartItemDto>(position, std::move(coupon));
}

CouponOperators::Target CouponOperators::priorityNewCoupon(const Cart& cart,
                                                           const std::shared_ptr<const CouponDto>& coupon,
                                                           const Cart& candidates) {
    const auto dearest = MaximumAndMinimum::findMaxBy(candidates, [](const CartItem& a, const CartItem& b) {
        return a->priceNoTax() > b->priceNoTax() ? 1 : (a->priceNoTax() < b->priceNoTax() ? -1 : 0);
    });
    if (!dearest) throw std::invalid_argument("a coupon needs at least one candidate row");
    Target target{*dearest, {}};

    // Every coupon of the cart counts for every candidate it applies to,
    // wherever it stands now.
    Cart candidateRows;
    for (const auto& row : cart) {
        if (!row->isCoupon() && contains(candidates, *row)) candidateRows.push_back(row);
    }
    // Only rows to which at least one cart coupon applies are scored; without such a row the
    // dearest candidate stays the target, with nothing to gather.
    std::vector<Target> scored;
    for (const auto& inCart : getAllCouponInCart(cart)) {
        for (const auto& row : candidateRows) {
            if (!appliesTo(*inCart, row->product()->code())) continue;
            auto at = std::find_if(scored.begin(), scored.end(), [&row](const Target& t) { return *t.row == *row; });
            if (at == scored.end()) at = scored.insert(scored.end(), Target{row, {}});
            at->coupons.push_back(inCart);
        }
    }

    // Starting at 0, a candidate must gain something to displace the dearest row. If B at 500 and
    // then A at 1000 both come to 100 off, B is taken first and A replaces it on the tie as the
    // dearer; if only B has cart coupons and comes to 100 off, B wins over A.
    double best = 0;
    for (const auto& candidate : scored) {
        CouponList together = candidate.coupons;
        together.push_back(coupon);
        const double discount = SortCoupons::getTotalCouponDiscountIncludeStaffDiscount(together, *candidate.row);
        if (discount > best) {
            target = candidate;
            best = discount;
        } else if (discount == best && candidate.row->priceNoTax() > target.row->priceNoTax()) {
            target = candidate;
        }
    }
    return target;
}

size_t CouponOperators::deleteDuplicatedCouponAndRematchCouponId(Cart& cart, const CouponList& coupons, size_t keep) {
    const auto held = [&coupons](const CartItem& row) {
        const auto* c = row->asCouponCartItem();
        // The pointers are compared, not the contents: a separate record with the same code stays.
        return c && std::find(coupons.begin(), coupons.end(), c->coupon()) != coupons.end();
    };
    // Counted before the erase, while keep still points at the row: with keep 3 and two held
    // coupons above it, the row ends at 1.
    const auto removedAbove = std::count_if(cart.begin(), cart.begin() + static_cast<std::ptrdiff_t>(keep), held);
    std::erase_if(cart, held);
    ReMatchId::internalRematchIndexWithId(cart);
    return keep - static_cast<size_t>(removedAbove);
}

void CouponOperators::updateNewCouponsForAnItem(Cart& cart, size_t position, const CouponList& coupons) {
    // Each insertion pushes the earlier ones down: the first of the sorted
    // order ends nearest the product row.
    for (const auto& coupon : SortingCoupon::sortByPercentageThenAmount(coupons)) {
        // With position 2 and the sorted order 20%, 10%, 100 off, the rows from 2 down become 100
        // off, 10%, 20%, then the product.
        cart.insert(cart.begin() + static_cast<std::ptrdiff_t>(position),
                    newCouponRow(static_cast<int64_t>(position), coupon));
    }
    ReMatchId::internalRematchIndexWithId(cart);
}

void CouponOperators::prioritizeAndInsertCoupon(Cart& cart, const std::shared_ptr<const CouponDto>& coupon,
                                                const Cart& candidates) {
    auto target = priorityNewCoupon(cart, coupon, candidates);
    // Looked up before anything is changed, so a missing row throws with the cart as it was.
    const auto at =
        std::find_if(cart.begin(), cart.end(), [&target](const CartItem& row) { return *row == *target.row; });
    if (at == cart.end()) throw std::invalid_argument("the coupon's target row is not in the cart");

    CouponList coupons = std::move(target.coupons);
    coupons.push_back(coupon);
    const size_t position =
        deleteDuplicatedCouponAndRematchCouponId(cart, coupons, static_cast<size_t>(at - cart.begin()));
    updateNewCouponsForAnItem(cart, position, coupons);
}

}  // namespace pos
