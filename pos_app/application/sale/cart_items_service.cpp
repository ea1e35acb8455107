/*
 * Adds and removes cart rows, then hands the result to rematchIndexWithId, which answers a
 * renumbered copy. Rows are removed by their ids from before the change, so every removal is done
 * before the renumbering. Except in removeItem, the cart passed in is changed too but keeps its
 * old ids.
 */
#include "application/sale/cart_items_service.h"

#include <algorithm>
#include <set>

#include "domain/dtos/product_dto.h"
#include "domain/entities/coupon_cart_item.h"

namespace pos {

CartItemsService::Added CartItemsService::addItem(const CartItem& row, Cart& cart) const {
    const int64_t productId = row->product() ? row->product()->id() : -1;
    // A coupon row's product is a placeholder, never an earlier sale of it.
    const auto found = std::find_if(cart.begin(), cart.end(), [productId](const CartItem& r) {
        return !r->isCoupon() && r->product() && r->product()->id() == productId;
    });
    // Taken before the insert, which invalidates found.
    CartItem sameProduct = found == cart.end() ? nullptr : *found;

    CartItemCopy changes{.id = 0};
    if (sameProduct && sameProduct->staffDiscount()) changes.staffDiscount = sameProduct->staffDiscount();
    cart.insert(cart.begin(), row->copyWith(changes));
    return Added{rematchIndexWithId(cart), std::move(sameProduct)};
}

Cart CartItemsService::removeItem(const Cart& cart, const CartItemEntity& row) const {
    Cart rest = cart;
    const auto at = std::find_if(rest.begin(), rest.end(), [&row](const CartItem& r) { return *r == row; });
    if (at != rest.end()) rest.erase(at);
    const auto position = row.idRM();
    // Removing the product row with id 2 also drops the coupon rows whose cartItemId is 2. A row
    // without an id drops none.
    std::erase_if(rest, [&position](const CartItem& r) {
        const auto* c = r->asCouponCartItem();
        return c && position && c->cartItemId() == *position;
    });
    return rematchIndexWithId(rest);
}

Cart CartItemsService::removeCoupon(const CartItemEntity& couponRow, Cart& cart) const {
    std::erase_if(cart, [&couponRow](const CartItem& r) { return r->idRM() == couponRow.idRM(); });
    return rematchIndexWithId(cart);
}

Cart CartItemsService::removeListCoupon(const Cart& couponRows, Cart& cart) const {
    // All ids are gathered first and removed in one pass; renumbering between removals would shift
    // the ids of rows still to go.
    std::set<std::optional<int64_t>> ids;
    for (const auto& r : couponRows) ids.insert(r->idRM());
    std::erase_if(cart, [&ids](const CartItem& r) { return ids.count(r->idRM()) > 0; });
    return rematchIndexWithId(cart);
}

}  // namespace pos
