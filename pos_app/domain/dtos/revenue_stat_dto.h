#pragma once

#include <cstdint>
#include <optional>

#include "domain/core/record.h"
#include "domain/dtos/revenue_type.h"

namespace pos {

// One customer's revenue statistics for one period, a row of `revenue_stat`.
// A statistic with no values stands in where a customer has none.
struct RevenueStatDto {
    std::optional<int64_t> idRM{};
    std::optional<int64_t> userIdRM{};  // the customer described
    std::optional<int64_t> revenueRM{};
    std::optional<int64_t> profitRM{};
    std::optional<int64_t> profitPercentRM{};
    std::optional<int64_t> toStoreRM{};
    std::optional<int64_t> refundRM{};
    std::optional<RevenueType> typeRM{};

    static constexpr auto columns() {
        return std::tuple{field("id", &RevenueStatDto::idRM),
                          field("user_id", &RevenueStatDto::userIdRM),
                          field("revenue", &RevenueStatDto::revenueRM),
                          field("profit", &RevenueStatDto::profitRM),
                          field("profit_percent", &RevenueStatDto::profitPercentRM),
                          field("to_store", &RevenueStatDto::toStoreRM),
                          field("refund", &RevenueStatDto::refundRM),
                          field("type", &RevenueStatDto::typeRM)};
    }
};

}  // namespace pos
