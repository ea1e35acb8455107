#pragma once

#include <exception>
#include <memory>

#include "application/background_calls.h"
#include "application/outcome.h"
#include "application/sale/revenue_stat_service.h"
#include "domain/dtos/customer_dto.h"
#include "domain/dtos/revenue_stat_dto.h"
#include "platform/clock.h"
#include "platform/operation_queue.h"
#include "platform/state_holder.h"

namespace pos {

// The figures the store keeps for the sale's member: this month's and all
// time's. A member without figures, or a sale without a member, shows empty
// records (every figure 0).
struct RevenueStatState {
    enum class Load { loading, loaded, failed };

    std::shared_ptr<const CustomerDto> customer;  // none: no member on the sale
    RevenueStatDto revenueMonthly;
    RevenueStatDto revenueAccumulate;
    int month = 1;  // of the register's clock when the figures were read: the monthly block's title
    Load load = Load::loading;
    Outcome outcome;  // while failed, checkOutFailureMessage's text

    // Loaded, and neither record holds a figure.
    bool empty() const;
    bool operator==(const RevenueStatState& other) const;
};

// The statistics panel's holder. It follows the sale's member: every new
// checkout state hands it the member, and the member's two records are read
// again (the store server may have changed them). While a read runs, later
// requests wait for it and only the newest is read next; an answer for an
// older request is dropped. A change of member shows `loading` at once; a
// re-read of the same member keeps the figures on screen until it answers.
// A failed read shows `failed` until `retry` or the next request.
class RevenueStatCubit : public StateHolder<RevenueStatState> {
public:
    RevenueStatCubit(std::shared_ptr<RevenueStatService> stats, std::shared_ptr<const Clock> clock,
                     BackgroundCalls calls);

    // Reads the member's figures (none: the sale has no member; nothing is read).
    void updateCustomer(std::shared_ptr<const CustomerDto> member);
    // Reads the current member's figures again.
    void retry();

private:
    struct Figures {
        RevenueStatDto monthly;
        RevenueStatDto accumulate;
    };
    void read(const OperationQueue::Handle& op, const std::shared_ptr<const CustomerDto>& member, unsigned request);
    int month() const;

    std::shared_ptr<RevenueStatService> stats_;
    std::shared_ptr<const Clock> clock_;
    BackgroundCalls calls_;
    // The newest request's number: a request that is no longer the newest reads nothing and shows nothing.
    unsigned requested_ = 0;
    // Last: closed first, so no step comes back into a holder being taken apart.
    OperationQueue operations_;
};

}  // namespace pos
