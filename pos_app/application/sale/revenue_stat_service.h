#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "domain/dtos/revenue_stat_dto.h"
#include "domain/dtos/revenue_type.h"
#include "domain/repositories/local_revenue_stat_repository.h"

namespace pos {

// A staff member's revenue statistic, as the store server keeps it.
class RevenueStatService {
public:
    explicit RevenueStatService(std::shared_ptr<LocalRevenueStatRepository> stats) : stats_(std::move(stats)) {}

    // None when the person has no statistic of that period.
    std::optional<RevenueStatDto> getByUserId(int64_t userId, RevenueType type) {
        return stats_->getByUserId(type, userId);
    }

private:
    std::shared_ptr<LocalRevenueStatRepository> stats_;
};

}  // namespace pos
