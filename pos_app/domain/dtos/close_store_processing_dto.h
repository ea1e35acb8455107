#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "domain/dtos/linked_sales_totals.h"
#include "domain/dtos/order_dto.h"
#include "domain/dtos/withdrawal_dto.h"

namespace pos {

// The register's sales since the opening, as the closing page shows them.
// Amounts are whole yen; the payment kinds that the register cannot take yet
// stay 0.
struct CloseStoreProcessingDto {
    int64_t startingCash = 0;
    int64_t revenueExcludingTax = 0;
    int64_t totalRevenue = 0;
    int64_t flyerDiscount = 0;
    int64_t couponDiscount = 0;
    int64_t saleDiscount = 0;
    int64_t totalTax = 0;
    int64_t cashAmount = 0;
    int64_t pointAmount = 0;
    int64_t qrCodeAmount = 0;
    int64_t electronicMoneyAmount = 0;
    int64_t creditCardAmount = 0;
    int64_t debitAmount = 0;
    int64_t giftCertificateAmount = 0;
    int64_t cashCount = 0;
    int64_t pointCount = 0;
    int64_t qrCodeCount = 0;
    int64_t electronicMoneyCount = 0;
    int64_t creditCardCount = 0;
    int64_t debitCount = 0;
    int64_t giftCertificateCount = 0;
    // Cash taken out of the till during the log.
    int64_t withdrawalAmount = 0;
    int64_t withdrawalCount = 0;

    // The payment method id of cash.
    static constexpr int64_t kCashPaymentMethodId = LinkedSalesTotals::kCashPaymentMethodId;

    // The summary of a log that started with `startingCash`: the totals of
    // its sales and the cash withdrawn during it.
    static CloseStoreProcessingDto fromTotals(std::optional<int64_t> startingCash, const LinkedSalesTotals& sales,
                                              const std::vector<WithdrawalDto>& withdrawals = {});
    // The same over the stored sales themselves.
    static CloseStoreProcessingDto summarise(std::optional<int64_t> startingCash, const std::vector<OrderDto>& orders,
                                             const std::vector<WithdrawalDto>& withdrawals = {}) {
        return fromTotals(startingCash, LinkedSalesTotals::of(orders), withdrawals);
    }

    // The cash that should be in the till: what was taken out is not there.
    int64_t expectedCash() const { return startingCash + cashAmount - withdrawalAmount; }

    bool operator==(const CloseStoreProcessingDto&) const = default;
};

}  // namespace pos
