/*
 * Turns each hand-over of the sale's member into a queued background read of two revenue records
 * and emits the result as the panel's state. updateCustomer numbers the request and queues it,
 * read fetches the records, and its finishing step emits them. The number is compared with
 * `requested_` before reading, on the answer and on failure, so a superseded request changes
 * nothing on screen.
 */
#include "application/sale/revenue_stat_cubit.h"

#include <tuple>
#include <utility>

#include "application/sale/check_out_failure_message.h"
#include "domain/core/date_time.h"
#include "platform/debug_log.h"

namespace pos {
namespace {

// Compares field by field: a field added to the record must go into both lists at the same
// position, or empty() and operator== will miss a difference in it.
bool same(const RevenueStatDto& a, const RevenueStatDto& b) {
    return std::tie(a.idRM, a.userIdRM, a.revenueRM, a.profitRM, a.profitPercentRM, a.toStoreRM, a.refundRM,
                    a.typeRM) ==
           std::tie(b.idRM, b.userIdRM, b.revenueRM, b.profitRM, b.profitPercentRM, b.toStoreRM, b.refundRM, b.typeRM);
}

}  // namespace

// A record the store lacks is read as a default one, so it counts as empty here. The ids are
// compared along with the figures.
bool RevenueStatState::empty() const {
    return load == Load::loaded && same(revenueMonthly, RevenueStatDto{}) && same(revenueAccumulate, RevenueStatDto{});
}

bool RevenueStatState::operator==(const RevenueStatState& other) const {
    // The member is compared by pointer, not by content.
    return customer == other.customer && same(revenueMonthly, other.revenueMonthly) &&
           same(revenueAccumulate, other.revenueAccumulate) && month == other.month && load == other.load &&
           outcome == other.outcome;
}

RevenueStatCubit::RevenueStatCubit(std::shared_ptr<RevenueStatService> stats, std::shared_ptr<const Clock> clock,
                                   BackgroundCalls calls)
    : StateHolder(RevenueStatState{}), stats_(std::move(stats)), clock_(std::move(clock)), calls_(std::move(calls)) {}

int RevenueStatCubit::month() const { return DateTime::fromTimePoint(clock_->now()).parts().month; }

void RevenueStatCubit::updateCustomer(std::shared_ptr<const CustomerDto> member) {
    // A new object for the same person also counts as a change and drops the figures.
    if (member != state().customer || state().load == RevenueStatState::Load::failed) {
        // Another member's figures are never shown under this one's name.
        emit(RevenueStatState{
            std::move(member), {}, {}, state().month, RevenueStatState::Load::loading, state().outcome.cleared()});
    }
    const unsigned request = ++requested_;
    // Taken from the state, since `member` may have been moved from above.
    const auto requested = state().customer;
    // With request 1 being read and 2 and 3 waiting, `requested_` is 3: the answer to 1 is
    // dropped, 2 ends without reading, and 3 is read.
    operations_.enqueue(
        "revenueStat",
        [this, requested, request](const OperationQueue::Handle& op) {
            // Requests that waited behind a read: only the newest is read.
            if (request != requested_) return op.done();
            read(op, requested, request);
        },
        [this, requested, request](std::exception_ptr error) {
            if (request != requested_) return;
            debugLog()->error("the member's revenue figures could not be read: {}", describeFailure(error));
            // The member stays in the state, so retry() knows whom to read.
            emit(RevenueStatState{requested,
                                  {},
                                  {},
                                  month(),
                                  RevenueStatState::Load::failed,
                                  state().outcome.next(checkOutFailureMessage(error))});
        });
}

// After a failure this passes the `failed` test in updateCustomer and shows `loading`; otherwise
// the figures stay up meanwhile.
void RevenueStatCubit::retry() { updateCustomer(state().customer); }

void RevenueStatCubit::read(const OperationQueue::Handle& op, const std::shared_ptr<const CustomerDto>& member,
                            unsigned request) {
    if (!member) {
        emit(RevenueStatState{nullptr, {}, {}, month(), RevenueStatState::Load::loaded, state().outcome.cleared()});
        op.done();
        return;
    }
    // The work captures the service and the id by value, not `this`, so it touches no state of the
    // holder.
    calls_.run(
        [stats = stats_, id = member->id()] {
            Figures figures;
            figures.accumulate = stats->getByUserId(id, RevenueType::all).value_or(RevenueStatDto{});
            figures.monthly = stats->getByUserId(id, RevenueType::monthly).value_or(RevenueStatDto{});
            return figures;
        },
        op.finish([this, member, request](const Figures& figures) {
            // A newer request waits: its read replaces this answer.
            if (request != requested_) return;
            emit(RevenueStatState{member, figures.monthly, figures.accumulate, month(), RevenueStatState::Load::loaded,
                                  state().outcome.cleared()});
        }),
        op.failure());
}

}  // namespace pos
