#pragma once

#include <cstdint>
#include <optional>

#include "domain/core/record.h"

namespace pos {

// The rank assigned to a customer, a row of `customers_rank_links`.
struct CustomerRankLinksDto {
    std::optional<int64_t> customerIdRM{};
    std::optional<int64_t> rankIdRM{};
    std::optional<double> customerOrderRM{};

    static constexpr auto columns() {
        return std::tuple{field("customer_id", &CustomerRankLinksDto::customerIdRM),
                          field("rank_id", &CustomerRankLinksDto::rankIdRM),
                          field("customer_order", &CustomerRankLinksDto::customerOrderRM)};
    }
};

}  // namespace pos
