#pragma once

#include <cstdint>
#include <vector>

#include "domain/dtos/order_dto.h"

namespace pos {

// The sums of the sales linked to one activity log that the closing shows,
// each sale once. An absent amount counts as 0.
struct LinkedSalesTotals {
    // The sales the log names, and how many of them are stored: a report
    // over fewer sales than are linked would be a partial one.
    int64_t linkedSales = 0;
    int64_t storedSales = 0;
    int64_t totalBill = 0;
    // Final bills less the points used.
    int64_t paid = 0;
    int64_t couponDiscount = 0;
    int64_t tax = 0;
    // Cash sales that brought money into the till, and that money.
    int64_t cashAmount = 0;
    int64_t cashCount = 0;
    // Sales that used at least one point, and those points.
    int64_t pointAmount = 0;
    int64_t pointCount = 0;

    // The payment method id of cash.
    static constexpr int64_t kCashPaymentMethodId = 1;

    // The totals of these stored sales, each linked once.
    static LinkedSalesTotals of(const std::vector<OrderDto>& orders);

    bool operator==(const LinkedSalesTotals&) const = default;
};

}  // namespace pos
