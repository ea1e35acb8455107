#include "application/store_operation/daily_revenue_cubit.h"

#include "domain/core/record.h"

namespace pos {

bool DailyRevenueState::operator==(const DailyRevenueState& other) const {
    if (totalDailyRevenue != other.totalDailyRevenue || data.size() != other.data.size()) return false;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (toJson(data[i]) != toJson(other.data[i])) return false;
    }
    return true;
}

std::string DailyRevenueState::toString() const {
    Json rows = Json::array();
    for (const auto& row : data) rows.push_back(toJson(row));
    return "DailyRevenueState(data: " + rows.dump() + ", totalDailyRevenue: " + std::to_string(totalDailyRevenue) + ")";
}

std::string WeekRevenueState::toString() const {
    return "WeekRevenueState(data: [" + std::to_string(data.size()) + " entries]" +
           ", totalWeekRevenue: " + std::to_string(totalWeekRevenue) +
           ", maxWeekRevenue: " + std::to_string(maxWeekRevenue) + ", maxWeekOrder: " + std::to_string(maxWeekOrder) +
           ")";
}

void DailyRevenueCubit::getData() {
    auto rows = service_->getPosInfo();
    const int64_t total = ClosedStoreProcessService::calculateTotalRevenue(
        rows, [](const PosInfoDto& row) { return row.dailyRevenueRM; });
    DailyRevenueState next = state();
    next.data = std::move(rows);
    next.totalDailyRevenue = total;
    emit(std::move(next));
}

}  // namespace pos
