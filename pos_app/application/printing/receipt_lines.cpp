/*
 * Builds the receipt's lines in two passes over the rows, turned oldest first. The first merges
 * product rows and notes the line each row id went to; the second hangs the coupons on those
 * lines. Coupons wait for the second pass because the fallback must compare all finished lines.
 */
#include "application/printing/receipt_lines.h"

#include <algorithm>
#include <map>
#include <optional>

#include "domain/dtos/coupon_dto.h"
#include "domain/dtos/order_detail_coupon_dto.h"
#include "domain/dtos/product_dto.h"
#include "domain/entities/coupon_cart_item.h"

namespace pos {
namespace {

// Needs a coupon row: the coupon part is used without a null check.
ReceiptCoupon receiptCoupon(const CartItemEntity& row) {
    const auto& coupon = row.asCouponCartItem()->coupon();
    // A coupon row rebuilt from a stored sale always holds the stored coupon
    // use, which knows the yen it took off; a live coupon row does not.
    const int64_t value = row.kind() == CartItemKind::orderDetailCoupon
                              ? static_cast<const OrderDetailCouponDto&>(*coupon).couponValue
                              : 0;
    return ReceiptCoupon{coupon->name(), value};
}

std::optional<std::size_t> dearestApplicable(const std::vector<ReceiptLine>& lines, const CouponDto& coupon) {
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto code = lines[i].product->product()->code();
        const auto& applicable = coupon.applicableProductsRM;
        if (std::find(applicable.begin(), applicable.end(), code) == applicable.end()) continue;
        // Strictly greater keeps the earliest of equals: prices 300, 500, 500 choose index 1.
        if (!best || lines[i].product->priceNoTax() > lines[*best].product->priceNoTax()) best = i;
    }
    return best;
}

}  // namespace

std::vector<ReceiptLine> ReceiptLines::group(const Cart& storedRows) {
    const Cart rows(storedRows.rbegin(), storedRows.rend());
    std::vector<ReceiptLine> lines;
    std::map<int64_t, std::size_t> lineOfRow;  // a product row's id -> its line

    for (const auto& row : rows) {
        if (row->isCoupon()) continue;
        const auto code = row->product()->code();
        // Rows of one product with quantities 1 and 2 at 100 yen and 1 at 80 yen give two lines,
        // with quantities 3 and 1.
        const auto same = std::find_if(lines.begin(), lines.end(), [&](const ReceiptLine& line) {
            return line.product->product()->code() == code && line.product->sellPrice() == row->sellPrice();
        });
        // The line is remembered by index, as a later push_back may move the vector's elements.
        std::size_t index = 0;
        if (same == lines.end()) {
            index = lines.size();
            lines.push_back(ReceiptLine{row, {}});
        } else {
            index = static_cast<std::size_t>(same - lines.begin());
            same->product = same->product->copyWith({.quantity = same->product->quantity() + row->quantity()});
        }
        // Merged rows are noted too, so a coupon used on the second row of a product still finds
        // the shared line.
        if (row->idRM()) lineOfRow[*row->idRM()] = index;
    }

    for (const auto& row : rows) {
        const CouponCartItem* coupon = row->asCouponCartItem();
        if (coupon == nullptr) continue;
        std::optional<std::size_t> target;
        if (const auto it = lineOfRow.find(coupon->cartItemId()); it != lineOfRow.end()) {
            target = it->second;
        } else {
            // Also taken when the product row had no id, since such a row was never noted.
            target = dearestApplicable(lines, *coupon->coupon());
        }
        if (target) lines[*target].coupons.push_back(receiptCoupon(*row));
    }
    return lines;
}

}  // namespace pos
