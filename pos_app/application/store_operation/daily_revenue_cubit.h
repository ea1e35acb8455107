#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "application/background_calls.h"
#include "application/outcome.h"
#include "application/store_operation/closed_store_process_service.h"
#include "domain/dtos/pos_info_dto.h"
#include "domain/entities/revenue_entity.h"
#include "platform/operation_queue.h"
#include "platform/state_holder.h"

namespace pos {

// The day's revenue per register and its total, and how the last read ended.
struct DailyRevenueState {
    enum class Load { loading, loaded, failed };

    std::vector<PosInfoDto> data;
    int64_t totalDailyRevenue = 0;
    Load load = Load::loading;
    Outcome outcome;  // while failed, the catalog message

    bool operator==(const DailyRevenueState& other) const;
    // "DailyRevenueState(data: [...], totalDailyRevenue: n)".
    std::string toString() const;
};

// The daily chart's figures, from the register summaries. They are read on
// the store worker (`calls`), never on the caller's thread, one read at a time.
class DailyRevenueCubit : public StateHolder<DailyRevenueState> {
public:
    DailyRevenueCubit(std::shared_ptr<ClosedStoreProcessService> service, BackgroundCalls calls);

    // Loading at once, then the summaries and their total. A failed read
    // keeps the figures shown before and says why.
    void getData();

private:
    std::shared_ptr<ClosedStoreProcessService> service_;
    BackgroundCalls calls_;
    // Last: closed first, so no step comes back into a holder being taken apart.
    OperationQueue operations_;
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
