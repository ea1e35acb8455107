#include "domain/pricing/cart_item_price.h"

#include <unordered_map>

#include "domain/core/domain_log.h"
#include "domain/dtos/discount_dto.h"
#include "domain/dtos/product_dto.h"
#include "domain/dtos/strategy_product_dto.h"
#include "domain/entities/coupon_cart_item.h"
#include "domain/pricing/money_rounding.h"

namespace pos {

namespace {

// The coupons of every position, gathered once per pass over the cart.
class CouponsByPosition {
public:
    explicit CouponsByPosition(const Cart& cart) {
        for (const auto& row : cart) {
            if (const auto* c = row->asCouponCartItem()) byPosition_[c->cartItemId()].push_back(c->coupon());
        }
    }
    const CouponList& of(const CartItemEntity& row) const {
        static const CouponList none;
        auto it = byPosition_.find(row.id());
        return it == byPosition_.end() ? none : it->second;
    }

private:
    std::unordered_map<int64_t, CouponList> byPosition_;
};

CouponList couponsOf(const Cart& cart, const CartItemEntity& row) {
    CouponList coupons;
    for (const auto& c : CartItemPrice::getAllCouponCartItemByProductItemInCart(cart, row)) {
        coupons.push_back(c->asCouponCartItem()->coupon());
    }
    return coupons;
}

// The unit of a strategy row is its negotiated price, whatever its staff discount.
double unitBeforeCoupons(const CartItemEntity& row) {
    if (const auto* negotiated = row.strategyProduct()) return static_cast<double>(negotiated->newPrice());
    return row.afterStaffDiscountPrice();
}

double taxOfRow(const CartItemEntity& row, double unitAfterCoupons) {
    return (unitAfterCoupons + static_cast<double>(row.quantity() - 1) * row.afterStaffDiscountPrice()) *
           static_cast<double>(row.taxPercentage()) / 100;
}

double billOfRow(const CartItemEntity& row, double unitAfterCoupons) {
    return static_cast<double>(row.quantity() - 1) * row.afterStaffDiscountPrice() + unitAfterCoupons +
           taxOfRow(row, unitAfterCoupons);
}

template <typename PerRow>
int64_t sumAtRate(const Cart& cart, int64_t taxPercentage, PerRow perRow) {
    const CouponsByPosition coupons(cart);
    double sum = 0;
    for (const auto& row : cart) {
        if (row->taxPercentage() != taxPercentage) continue;
        const double unit = SortCoupons::getPriceAfterCouponDiscountAndStaffDiscount(coupons.of(*row), *row);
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

Cart CartItemPrice::getAllCouponCartItemByCartIndex(const Cart& cart, int64_t position) {
    Cart coupons;
    for (const auto& row : cart) {
        if (const auto* c = row->asCouponCartItem(); c && c->cartItemId() == position) coupons.push_back(row);
    }
    return coupons;
}

Cart CartItemPrice::getAllStrategyCartItemByProductItemInCart(const Cart& cart, const CartItemEntity& row) {
    const std::string code = row.product()->code();
    Cart rows;
    for (const auto& other : cart) {
        if (other->strategyProduct() && other->product()->code() == code) rows.push_back(other);
    }
    return rows;
}

double CartItemPrice::getPriceAfterCouponDiscountAndStaffDiscount(const Cart& cart, const CartItemEntity& row) {
    return SortCoupons::getPriceAfterCouponDiscountAndStaffDiscount(couponsOf(cart, row), row);
}

int64_t CartItemPrice::getTax8Value(const Cart& cart) { return sumAtRate(cart, 8, taxOfRow); }
int64_t CartItemPrice::getTax10Value(const Cart& cart) { return sumAtRate(cart, 10, taxOfRow); }
int64_t CartItemPrice::getBillForProductsWithTax8Value(const Cart& cart) { return sumAtRate(cart, 8, billOfRow); }
int64_t CartItemPrice::getBillForProductsWithTax10Value(const Cart& cart) { return sumAtRate(cart, 10, billOfRow); }

int64_t CartItemPrice::getTotalBill(const Cart& cart) {
    double sum = 0;
    for (const auto& row : cart) sum += static_cast<double>(row->quantity()) * unitBeforeCoupons(*row);
    return MoneyRounding::halfUp(sum);
}

int64_t CartItemPrice::getTotalQuantity(const Cart& cart) {
    int64_t sum = 0;
    for (const auto& row : cart) {
        if (!row->isCoupon()) sum += row->quantity();
    }
    return sum;
}

int64_t CartItemPrice::getCouponValueOnCartItemRoundedValue(const Cart& cart, const CartItemEntity& row) {
    return MoneyRounding::halfUp(SortCoupons::getTotalCouponDiscountIncludeStaffDiscount(couponsOf(cart, row), row));
}

double CartItemPrice::getTaxValue(const CartItemEntity& row) {
    return static_cast<double>(row.taxPercentage()) / 100 * (listUnit(row) * static_cast<double>(row.quantity()));
}

double CartItemPrice::getTotalBillNoTaxAndNoCouponDiscount(const CartItemEntity& row) {
    domainLog("--- getTotalBillNoTaxAndNoCouponDiscount ---");
    const double unit = row.kind() == CartItemKind::changedPrice ? row.afterStaffDiscountPrice() : listUnit(row);
    return static_cast<double>(row.quantity()) * unit;
}

}  // namespace pos
