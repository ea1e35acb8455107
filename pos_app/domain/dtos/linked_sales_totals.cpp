/*
 * Sums stored sales in a single pass. Duplicates are not filtered, so a sale passed twice counts
 * twice, and an empty list leaves every total at 0.
 */
#include "domain/dtos/linked_sales_totals.h"

namespace pos {

LinkedSalesTotals LinkedSalesTotals::of(const std::vector<OrderDto>& orders) {
    LinkedSalesTotals totals;
    for (const auto& order : orders) {
        // A final bill of 1000 with 200 points used gives 800 paid, which is also what a cash sale
        // adds to the cash amount.
        const int64_t paid = order.finalBill() - order.usedPoint();
        ++totals.linkedSales;
        // Both counts rise together here, so they can differ only if a caller changes one
        // afterwards.
        ++totals.storedSales;
        totals.totalBill += order.totalBill();
        totals.paid += paid;
        totals.couponDiscount += order.totalCouponDiscount();
        totals.tax += order.tax8Value() + order.tax10Value();
        // A sale paid wholly in points brings no cash into the till.
        if (order.paymentMethodId() == kCashPaymentMethodId && paid > 0) {
            totals.cashAmount += paid;
            ++totals.cashCount;
        }
        if (order.usedPoint() >= 1) {
            totals.pointAmount += order.usedPoint();
            ++totals.pointCount;
        }
    }
    return totals;
}

}  // namespace pos
