/*
 * Publishes the day's revenue for the chart. getData emits a loading state at once, then queues a
 * read; its work runs through the background calls, and its result or failure comes back as a
 * further state. Every step starts from a copy of the state current at that moment, so what it
 * does not set carries over. The background work captures the service alone, and the holder's
 * state is read and written outside it.
 */
#include "application/store_operation/daily_revenue_cubit.h"

#include <utility>

#include "application/failure_message.h"
#include "domain/core/failure_kind.h"
#include "domain/core/record.h"
#include "platform/debug_log.h"

namespace pos {
namespace {

struct Figures {
    std::vector<PosInfoDto> rows;
    int64_t total = 0;
};

// The service wraps the repository's failure in its own text; the message
// is chosen by the kind of what it wraps.
std::exception_ptr causeOf(const std::exception_ptr& error) {
    std::exception_ptr cause = error;
    onFailureOf<std::nested_exception>(error, [&](const std::nested_exception& nested) {
        // A nested_exception built while nothing was being handled holds a null pointer; the outer
        // error then stays the cause. One level is unwrapped, not a whole chain.
        if (nested.nested_ptr()) cause = nested.nested_ptr();
    });
    return cause;
}

}  // namespace

bool DailyRevenueState::operator==(const DailyRevenueState& other) const {
    // The size test also keeps the index below within other.data.
    if (totalDailyRevenue != other.totalDailyRevenue || load != other.load || outcome != other.outcome ||
        data.size() != other.data.size()) {
        return false;
    }
    for (std::size_t i = 0; i < data.size(); ++i) {
        // Rows are compared by their JSON, so a field toJson leaves out never makes two states
        // differ.
        if (toJson(data[i]) != toJson(other.data[i])) return false;
    }
    return true;
}

std::string DailyRevenueState::toString() const {
    Json rows = Json::array();
    for (const auto& row : data) rows.push_back(toJson(row));
    // Load and outcome are left out, so a loading and a loaded state with the same figures print
    // alike.
    return "DailyRevenueState(data: " + rows.dump() + ", totalDailyRevenue: " + std::to_string(totalDailyRevenue) + ")";
}

std::string WeekRevenueState::toString() const {
    return "WeekRevenueState(data: [" + std::to_string(data.size()) + " entries]" +
           ", totalWeekRevenue: " + std::to_string(totalWeekRevenue) +
           ", maxWeekRevenue: " + std::to_string(maxWeekRevenue) + ", maxWeekOrder: " + std::to_string(maxWeekOrder) +
           ")";
}

DailyRevenueCubit::DailyRevenueCubit(std::shared_ptr<ClosedStoreProcessService> service, BackgroundCalls calls)
    : StateHolder(DailyRevenueState{}), service_(std::move(service)), calls_(std::move(calls)) {}

void DailyRevenueCubit::getData() {
    DailyRevenueState reading = state();
    reading.load = DailyRevenueState::Load::loading;
    reading.outcome = reading.outcome.cleared();
    emit(std::move(reading));
    operations_.enqueue(
        "dailyRevenue",
        [this](const OperationQueue::Handle& op) {
            calls_.run(
                [service = service_] {
                    Figures figures;
                    figures.rows = service->getPosInfo();
                    // Summed in the same background step from the same rows, so the rows and their
                    // total are published together.
                    figures.total = ClosedStoreProcessService::calculateTotalRevenue(
                        figures.rows, [](const PosInfoDto& row) { return row.dailyRevenueRM; });
                    return figures;
                },
                op.finish([this](Figures figures) {
                    DailyRevenueState next = state();
                    next.data = std::move(figures.rows);
                    next.totalDailyRevenue = figures.total;
                    next.load = DailyRevenueState::Load::loaded;
                    next.outcome = state().outcome.next();
                    emit(std::move(next));
                }),
                op.failure());
        },
        [this](std::exception_ptr error) {
            debugLog()->error("the day's revenue could not be read: {}", describeFailure(error));
            DailyRevenueState next = state();
            next.load = DailyRevenueState::Load::failed;
            // The log above gets the service's own error, while the message shown is picked from
            // the error it wraps.
            next.outcome = state().outcome.next(failureMessage(causeOf(error)));
            emit(std::move(next));
        });
}

}  // namespace pos
