#include "application/sale/cart_items_utilities.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "domain/dtos/coupon_dto.h"
#include "domain/entities/coupon_cart_item.h"
#include "domain/pricing/cart_item_price.h"
#include "domain/pricing/money_rounding.h"
#include "domain/pricing/re_match_id.h"

namespace pos {

namespace {

// One coupon row of a product row's run.
struct CouponRow {
    const CartItemEntity* row;
    const CouponDto* coupon;
};
using CouponRun = std::vector<CouponRow>;  // in cart order

// `other` stands between `self` and their product row.
bool isNearer(const CouponRow& other, const CouponRow& self) {
    return other.row->id() > self.row->id() && other.coupon->id() != self.coupon->id();
}

int64_t percentageValue(const CouponRow& self, const CouponRun& run, double unitPrice) {
    double base = unitPrice;
    for (const auto& other : run) {
        if (!isNearer(other, self)) continue;
        if (const auto q = other.coupon->percentage()) base = base * static_cast<double>(100 - *q) / 100;
    }
    const auto p = *self.coupon->percentage();
    return MoneyRounding::halfUp(base - base * static_cast<double>(100 - p) / 100);
}

// `percentages`: what every percentage coupon of the run takes, wherever it stands.
int64_t amountValue(const CouponRow& self, const CouponRun& run, int64_t unitPrice, int64_t percentages) {
    int64_t left = unitPrice - percentages;
    for (const auto& other : run) {
        if (!isNearer(other, self)) continue;
        if (const auto a = other.coupon->amount()) left -= static_cast<int64_t>(std::trunc(*a));
    }
    const double amount = *self.coupon->amount();
    if (amount <= static_cast<double>(left)) return MoneyRounding::halfUp(amount);
    return std::max<int64_t>(left, 0);
}

// The value of each coupon of the run, in run order, for the product row at
// `position`. The coupons that act first keep their value; those acting
// later get what is left of one unit after the staff discount, so the bill
// of the row never goes below 0.
std::vector<int64_t> valuesOfRun(const CouponRun& run, const Cart& cart, int64_t position) {
    std::vector<int64_t> values(run.size(), 0);
    if (position < 0 || position >= static_cast<int64_t>(cart.size())) return values;
    const auto& product = *cart[static_cast<size_t>(position)];

    const int64_t unitPrice = product.priceNoTax();
    int64_t percentages = 0;
    for (size_t i = 0; i < run.size(); ++i) {
        if (!run[i].coupon->isPercentageCoupon()) continue;
        values[i] = percentageValue(run[i], run, static_cast<double>(unitPrice));
        percentages += values[i];
    }
    for (size_t i = 0; i < run.size(); ++i) {
        if (run[i].coupon->isAmountCoupon()) values[i] = amountValue(run[i], run, unitPrice, percentages);
    }

    std::vector<size_t> actingOrder(run.size());
    for (size_t i = 0; i < run.size(); ++i) actingOrder[i] = i;
    std::stable_sort(actingOrder.begin(), actingOrder.end(), [&run](size_t a, size_t b) {
        const bool percentA = run[a].coupon->isPercentageCoupon();
        const bool percentB = run[b].coupon->isPercentageCoupon();
        if (percentA != percentB) return percentA;
        return run[a].row->id() > run[b].row->id();
    });

    int64_t left = std::max<int64_t>(static_cast<int64_t>(std::floor(product.afterStaffDiscountPrice())), 0);
    for (const size_t i : actingOrder) {
        values[i] = std::min(values[i], left);
        left -= values[i];
    }
    return values;
}

// The coupon rows of the cart grouped by the position they point at.
std::map<int64_t, CouponRun> runsByPosition(const Cart& cart) {
    std::map<int64_t, CouponRun> runs;
    for (const auto& row : cart) {
        if (const auto* c = row->asCouponCartItem()) runs[c->cartItemId()].push_back({row.get(), c->coupon().get()});
    }
    return runs;
}

int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

Cart CartItemsUtilities::rematchIndexWithId(const Cart& cart) { return ReMatchId::rematchIndexWithId(cart); }

Cart CartItemsUtilities::getAllCouponItemInCart(const Cart& cart) {
    Cart coupons;
    for (const auto& row : cart) {
        if (row->isCoupon()) coupons.push_back(row);
    }
    return coupons;
}

int64_t CartItemsUtilities::getDiscountValueWithCouponCartItem2(const CartItemEntity& couponRow, const Cart& cart) {
    const auto* self = couponRow.asCouponCartItem();
    if (!self) return 0;
    CouponRun run;
    for (const auto& row : cart) {
        if (const auto* c = row->asCouponCartItem(); c && c->cartItemId() == self->cartItemId()) {
            run.push_back({row.get(), c->coupon().get()});
        }
    }
    // The row as it stands in the cart; a row from elsewhere is valued as if
    // it stood there too.
    auto at = std::find_if(run.begin(), run.end(), [&](const CouponRow& r) {
        return r.row == &couponRow || (r.row->idRM() == couponRow.idRM() && r.coupon == self->coupon().get());
    });
    if (at == run.end()) at = run.insert(run.end(), CouponRow{&couponRow, self->coupon().get()});
    const auto values = valuesOfRun(run, cart, self->cartItemId());
    return values[static_cast<size_t>(at - run.begin())];
}

int64_t CartItemsUtilities::getTotalCouponValue(const Cart& cart) {
    int64_t total = 0;
    for (const auto& [position, run] : runsByPosition(cart)) {
        for (const auto value : valuesOfRun(run, cart, position)) total += value;
    }
    return total;
}

int64_t CartItemsUtilities::getTotalPoint(const Cart& cart) {
    return floorDiv(CartItemPrice::getTotalBill(cart) - getTotalCouponValue(cart), 100);
}

}  // namespace pos
