/*
 * Computes the tax, bill, coupon and quantity figures of a cart. A coupon belongs to the product
 * row whose position equals its cartItemId, so the figures that use coupons need rows with ids.
 * Cart-wide figures gather the coupons once in a sorted index, while single-row figures walk the
 * cart for one position; both pass the coupons to coupon_arithmetic as a callable that visits
 * them. Amounts are summed as doubles, and the cart totals are rounded once, after the last row.
 */
#include "domain/pricing/cart_item_price.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "domain/core/domain_log.h"
#include "domain/dtos/discount_dto.h"
#include "domain/dtos/product_dto.h"
#include "domain/dtos/strategy_product_dto.h"
#include "domain/entities/coupon_cart_item.h"
#include "domain/pricing/coupon_arithmetic.h"
#include "domain/pricing/money_rounding.h"

namespace pos {

namespace {

// The coupon rows of a cart by the position they discount, gathered in one
// pass: an index sorted by position, the cart's order kept among equals.
class CouponsByPosition {
public:
    // Entries borrow raw coupon pointers from the cart's rows, so the cart must outlive the index.
    // Coupons aimed at positions 5, 2 and 5 end up ordered 2, 5, 5.
    explicit CouponsByPosition(const Cart& cart) {
        index_.reserve(cart.size());
        for (const auto& row : cart) {
            if (const auto* c = row->asCouponCartItem()) index_.push_back({c->cartItemId(), c->coupon().get()});
        }
        std::stable_sort(index_.begin(), index_.end(),
                         [](const Entry& a, const Entry& b) { return a.position < b.position; });
    }

    // Walks the coupons of `row` in cart order.
    auto of(const CartItemEntity& row) const {
        const int64_t position = row.id();
        // With entries at 2, 5, 5 and a row at 5, the search lands on the second entry and the
        // walk visits two coupons. A row without coupons lands on a greater position or the end
        // and visits none.
        const auto first = std::lower_bound(index_.begin(), index_.end(), position,
                                            [](const Entry& e, int64_t p) { return e.position < p; });
        // The callable keeps a pointer to this index and must not outlive it.
        return [this, first, position](const auto& visit) {
            for (auto it = first; it != index_.end() && it->position == position; ++it) visit(*it->coupon);
        };
    }

private:
    struct Entry {
        int64_t position;
        const CouponDto* coupon;
    };
    std::vector<Entry> index_;
};

// The coupons of one row, found in one walk of the cart and kept on the
// stack; a row with more than fit (none in practice) walks the cart again.
class CouponsInCart {
public:
    // Keeps a reference to the cart, so it is meant to live no longer than the call it is built
    // for. A row without an id throws here.
    CouponsInCart(const Cart& cart, const CartItemEntity& row) : cart_(cart), position_(row.id()) {
        for (const auto& other : cart) {
            if (const auto* c = other->asCouponCartItem(); c && c->cartItemId() == position_) {
                // Counting goes on after the array is full, and that is how the overflow is
                // noticed: with 17 coupons 16 are kept, count_ is 17, and the visit takes all 17
                // from the cart instead.
                if (count_ < kept_.size()) kept_[count_] = c->coupon().get();
                ++count_;
            }
        }
    }

    // Walks them in cart order.
    template <typename Visit>
    void operator()(const Visit& visit) const {
        if (count_ <= kept_.size()) {
            for (std::size_t i = 0; i < count_; ++i) visit(*kept_[i]);
            return;
        }
        for (const auto& other : cart_) {
            if (const auto* c = other->asCouponCartItem(); c && c->cartItemId() == position_) visit(*c->coupon());
        }
    }

private:
    const Cart& cart_;
    int64_t position_;
    std::array<const CouponDto*, 16> kept_{};
    std::size_t count_ = 0;
};

// The unit of a strategy row is its negotiated price, whatever its staff discount.
double unitBeforeCoupons(const CartItemEntity& row) {
    if (const auto* negotiated = row.strategyProduct()) return static_cast<double>(negotiated->newPrice());
    return row.afterStaffDiscountPrice();
}

// Coupons lower one unit of the row; the other quantity - 1 units are taxed at the price after the
// staff discount. For 3 units at 100, with 80 after coupons and a rate of 10, the tax is (80 +
// 200) * 10 / 100 = 28.
double taxOfRow(const CartItemEntity& row, double unitAfterCoupons) {
    return (unitAfterCoupons + static_cast<double>(row.quantity() - 1) * row.afterStaffDiscountPrice()) *
           static_cast<double>(row.taxPercentage()) / 100;
}

// The same split plus the tax: the row above comes to 200 + 80 + 28 = 308.
double billOfRow(const CartItemEntity& row, double unitAfterCoupons) {
    return static_cast<double>(row.quantity() - 1) * row.afterStaffDiscountPrice() + unitAfterCoupons +
           taxOfRow(row, unitAfterCoupons);
}

// Adds perRow over the rows of one tax rate, giving it the row and its unit price after coupons.
// Rounding waits for the whole sum: two rows with a tax of 0.4 each make 0.8 and round to 1, where
// rounding them singly would lose both.
template <typename PerRow>
int64_t sumAtRate(const Cart& cart, int64_t taxPercentage, PerRow perRow) {
    const CouponsByPosition coupons(cart);
    double sum = 0;
    for (const auto& row : cart) {
        if (row->taxPercentage() != taxPercentage) continue;
        const double unit = coupon_arithmetic::unitAfterCoupons(coupons.of(*row), *row);
        sum += perRow(*row, unit);
    }
    return MoneyRounding::halfUp(sum);
}

// The unit of the single-row rules: the negotiated price, else the list
// price less the staff discount's yen (a negative yen raises it).
double listUnit(const CartItemEntity& row) {
    if (const auto* negotiated = row.strategyProduct()) return static_cast<double>(negotiated->newPrice());
    return row.product()->getPriceAfterDiscount(
        static_cast<double>(row.staffDiscount() ? row.staffDiscount()->yen() : 0));
}

}  // namespace

Cart CartItemPrice::getAllCouponCartItemByProductItemInCart(const Cart& cart, const CartItemEntity& row) {
    return getAllCouponCartItemByCartIndex(cart, row.id());
}

// The result shares the cart's own rows, in cart order, and is empty when no coupon points at the
// position.
Cart CartItemPrice::getAllCouponCartItemByCartIndex(const Cart& cart, int64_t position) {
    Cart coupons;
    for (const auto& row : cart) {
        if (const auto* c = row->asCouponCartItem(); c && c->cartItemId() == position) coupons.push_back(row);
    }
    return coupons;
}

// Matches by product code instead of position, so it finds negotiated rows of the same product
// anywhere in the cart, the given row included if it is one.
Cart CartItemPrice::getAllStrategyCartItemByProductItemInCart(const Cart& cart, const CartItemEntity& row) {
    const std::string code = row.product()->code();
    Cart rows;
    for (const auto& other : cart) {
        // The negotiated price is tested first, so a product is dereferenced only on rows that
        // have one.
        if (other->strategyProduct() && other->product()->code() == code) rows.push_back(other);
    }
    return rows;
}

double CartItemPrice::getPriceAfterCouponDiscountAndStaffDiscount(const Cart& cart, const CartItemEntity& row) {
    return coupon_arithmetic::unitAfterCoupons(CouponsInCart(cart, row), row);
}

// The rate must match exactly: a row taxed at neither 8 nor 10 percent enters none of these four
// figures.
int64_t CartItemPrice::getTax8Value(const Cart& cart) { return sumAtRate(cart, 8, taxOfRow); }
int64_t CartItemPrice::getTax10Value(const Cart& cart) { return sumAtRate(cart, 10, taxOfRow); }
int64_t CartItemPrice::getBillForProductsWithTax8Value(const Cart& cart) { return sumAtRate(cart, 8, billOfRow); }
int64_t CartItemPrice::getBillForProductsWithTax10Value(const Cart& cart) { return sumAtRate(cart, 10, billOfRow); }

// The total before tax and coupon discounts, at full quantity: 2 units at 150 and 1 at 80 give
// 380.
int64_t CartItemPrice::getTotalBill(const Cart& cart) {
    double sum = 0;
    for (const auto& row : cart) sum += static_cast<double>(row->quantity()) * unitBeforeCoupons(*row);
    return MoneyRounding::halfUp(sum);
}

int64_t CartItemPrice::getTotalQuantity(const Cart& cart) {
    int64_t sum = 0;
    for (const auto& row : cart) {
        // Coupon rows have a quantity too but are not goods: product rows of 2 and 1 with a coupon
        // row between them count 3.
        if (!row->isCoupon()) sum += row->quantity();
    }
    return sum;
}

int64_t CartItemPrice::getCouponValueOnCartItemRoundedValue(const Cart& cart, const CartItemEntity& row) {
    return MoneyRounding::halfUp(coupon_arithmetic::discountOfCoupons(CouponsInCart(cart, row), row));
}

// Gives one value per cart row, coupon rows included, so values[i] belongs to cart[i]. The shared
// index spares a walk of the cart for each row, and each amount is rounded on its own.
std::vector<int64_t> CartItemPrice::getCouponValueOnEveryCartItemRoundedValue(const Cart& cart) {
    const CouponsByPosition coupons(cart);
    std::vector<int64_t> values;
    values.reserve(cart.size());
    for (const auto& row : cart) {
        values.push_back(MoneyRounding::halfUp(coupon_arithmetic::discountOfCoupons(coupons.of(*row), *row)));
    }
    return values;
}

// Ignores coupons and taxes all units alike, so it can differ from taxOfRow: a negotiated price of
// 100, quantity 3 and rate 10 give 30. The result is not rounded.
double CartItemPrice::getTaxValue(const CartItemEntity& row) {
    return static_cast<double>(row.taxPercentage()) / 100 * (listUnit(row) * static_cast<double>(row.quantity()));
}

double CartItemPrice::getTotalBillNoTaxAndNoCouponDiscount(const CartItemEntity& row) {
    domainLog("a row's amount before tax and coupons is computed");
    // A changed-price row uses its own price after the staff discount; for other kinds listUnit
    // picks the negotiated price or the reduced list price.
    const double unit = row.kind() == CartItemKind::changedPrice ? row.afterStaffDiscountPrice() : listUnit(row);
    return static_cast<double>(row.quantity()) * unit;
}

}  // namespace pos
