#pragma once

#include <cstdint>
#include <optional>

#include "domain/dtos/revenue_stat_dto.h"
#include "domain/dtos/revenue_type.h"

namespace pos {

// Revenue statistics per person and period (table `revenue_stat`), which
// the register only reads.
class LocalRevenueStatRepository {
public:
    virtual ~LocalRevenueStatRepository() = default;

    // None when the person has no statistic of that period.
    virtual std::optional<RevenueStatDto> getByUserId(RevenueType type, int64_t userId) = 0;
    virtual void createDB() = 0;
};

}  // namespace pos
