#include "domain/dtos/close_store_processing_dto.h"

namespace pos {

CloseStoreProcessingDto CloseStoreProcessingDto::summarise(std::optional<int64_t> startingCash,
                                                           const std::vector<OrderDto>& orders,
                                                           const std::vector<WithdrawalDto>& withdrawals) {
    CloseStoreProcessingDto summary;
    summary.startingCash = startingCash.value_or(0);
    for (const auto& order : orders) {
        const int64_t paid = order.finalBill() - order.usedPoint();
        summary.revenueExcludingTax += order.totalBill();
        summary.totalRevenue += paid;
        summary.couponDiscount += order.totalCouponDiscount();
        summary.saleDiscount += order.totalCouponDiscount();
        summary.totalTax += order.tax8Value() + order.tax10Value();
        // A sale paid wholly in points brings no cash into the till.
        if (order.paymentMethodId() == kCashPaymentMethodId && paid > 0) {
            summary.cashAmount += paid;
            ++summary.cashCount;
        }
        if (order.usedPoint() >= 1) {
            summary.pointAmount += order.usedPoint();
            ++summary.pointCount;
        }
    }
    for (const auto& withdrawal : withdrawals) {
        summary.withdrawalAmount += withdrawal.withdrawMoneyRM.value_or(0);
        ++summary.withdrawalCount;
    }
    return summary;
}

}  // namespace pos
