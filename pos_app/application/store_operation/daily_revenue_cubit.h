#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "application/store_operation/closed_store_process_service.h"
#include "domain/dtos/pos_info_dto.h"
#include "domain/entities/revenue_entity.h"
#include "platform/state_holder.h"

namespace pos {

// The day's revenue per register and its total.
struct DailyRevenueState {
    std::vector<PosInfoDto> data;
    int64_t totalDailyRevenue = 0;

    bool operator==(const DailyRevenueState& other) const;
    // "DailyRevenueState(data: [...], totalDailyRevenue: n)".
    std::string toString() const;
};

// The daily chart's figures, from the demonstration register summaries.
class DailyRevenueCubit : public StateHolder<DailyRevenueState> {
public:
    explicit DailyRevenueCubit(std::shared_ptr<ClosedStoreProcessService> service)
        : StateHolder(DailyRevenueState{}), service_(std::move(service)) {}

    // The summaries and their total. The service's failure is thrown on and
    // nothing is published: the chart keeps what it showed.
    void getData();

private:
    std::shared_ptr<ClosedStoreProcessService> service_;
};

// The weekly chart's figures. Nothing feeds them yet, so the state stays the
// initial one.
struct WeekRevenueState {
    std::vector<RevenueEntity> data;  // one entry per day; none yet
    int64_t totalWeekRevenue = 0;
    int64_t maxWeekRevenue = 0;
    int64_t maxWeekOrder = 0;

    // The entries carry nothing, so equal counts make equal lists.
    bool operator==(const WeekRevenueState& other) const {
        return data.size() == other.data.size() && totalWeekRevenue == other.totalWeekRevenue &&
               maxWeekRevenue == other.maxWeekRevenue && maxWeekOrder == other.maxWeekOrder;
    }
    std::string toString() const;
};

class WeekRevenueCubit : public StateHolder<WeekRevenueState> {
public:
    WeekRevenueCubit() : StateHolder(WeekRevenueState{}) {}
};

}  // namespace pos
