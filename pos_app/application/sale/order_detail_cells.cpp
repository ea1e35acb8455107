/*
 * Turns one row of a stored sale into the texts of its table cells. Each function first separates
 * coupon rows from product rows, and amounts come from the row or the shared pricing code, so
 * nothing is kept between calls.
 */
#include "application/sale/order_detail_cells.h"

#include "application/sale/coupon_service.h"
#include "domain/dtos/coupon_dto.h"
#include "domain/dtos/discount_dto.h"
#include "domain/dtos/product_dto.h"
#include "domain/dtos/strategy_product_dto.h"
#include "domain/entities/coupon_cart_item.h"
#include "domain/pricing/cart_item_price.h"
#include "domain/pricing/money_rounding.h"
#include "domain/utils/currency.h"

namespace pos {

OrderDetailCells::Price OrderDetailCells::price(const CartItemEntity& row) {
    if (row.isCoupon()) return {};
    Price cell{std::to_string(row.product() ? row.product()->price() : 0), std::nullopt};
    if (const StrategyProductDto* negotiated = row.strategyProduct()) {
        // The cashier's reduction also comes off a negotiated price: 900 negotiated less 50 gives
        // "(契) 850". The list price stays in the other field.
        const double sold = static_cast<double>(negotiated->newPrice()) - static_cast<double>(row.staffDiscountValue());
        cell.soldAt = "(契) " + std::to_string(MoneyRounding::halfUp(sold));
    } else if (row.staffDiscount() && row.staffDiscount()->yen() >= 1) {
        cell.soldAt = std::to_string(MoneyRounding::halfUp(row.afterStaffDiscountPrice()));
    }
    return cell;
}

std::string OrderDetailCells::tax(const CartItemEntity& row) {
    if (row.isCoupon()) return {};
    return std::to_string(row.taxPercentage()) + "%";
}

std::string OrderDetailCells::discount(const CartItemEntity& row) {
    const CouponCartItem* coupon = row.asCouponCartItem();
    if (!coupon) return "0";
    const CouponDto& face = *coupon->coupon();
    // An amount wins over a percentage when a coupon has both; with neither, only the "- " is
    // shown.
    if (const auto amount = face.amount()) return "- " + std::to_string(MoneyRounding::halfUp(*amount));
    if (const auto percentage = face.percentage()) return "- " + std::to_string(*percentage) + " %";
    return "- ";
}

std::string OrderDetailCells::bill(const CartItemEntity& row, const Cart& cart) {
    if (!row.isCoupon()) return FormatMoney::formatMoney(CartItemPrice::getTotalBillNoTaxAndNoCouponDiscount(row));
    // The whole cart is passed because the yen a coupon takes off depend on its product row, not
    // on the coupon alone.
    return "- " + FormatCurrency::formatCurrency(CouponService::getDiscountValueWithCouponCartItem2(row, cart));
}

}  // namespace pos
