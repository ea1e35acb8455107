/*
 * Builds the closing summary by copying the sales totals and then adding up the withdrawals.
 * Fields without a source here keep their zero defaults.
 */
#include "domain/dtos/close_store_processing_dto.h"

namespace pos {

CloseStoreProcessingDto CloseStoreProcessingDto::fromTotals(std::optional<int64_t> startingCash,
                                                            const LinkedSalesTotals& sales,
                                                            const std::vector<WithdrawalDto>& withdrawals) {
    CloseStoreProcessingDto summary;
    summary.startingCash = startingCash.value_or(0);
    summary.revenueExcludingTax = sales.totalBill;
    summary.totalRevenue = sales.paid;
    summary.couponDiscount = sales.couponDiscount;
    summary.saleDiscount = sales.couponDiscount;
    summary.totalTax = sales.tax;
    summary.cashAmount = sales.cashAmount;
    summary.cashCount = sales.cashCount;
    summary.pointAmount = sales.pointAmount;
    summary.pointCount = sales.pointCount;
    for (const auto& withdrawal : withdrawals) {
        // A withdrawal without an amount adds 0 yen but is still counted: 5000 and an empty amount
        // give 5000 yen and a count of 2.
        summary.withdrawalAmount += withdrawal.withdrawMoneyRM.value_or(0);
        ++summary.withdrawalCount;
    }
    return summary;
}

}  // namespace pos
