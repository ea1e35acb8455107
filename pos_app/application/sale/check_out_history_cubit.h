#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "application/background_calls.h"
#include "application/outcome.h"
#include "application/sale/check_out_history_service.h"
#include "domain/dtos/customer_dto.h"
#include "domain/dtos/order_dto.h"
#include "platform/operation_queue.h"
#include "platform/state_holder.h"

namespace pos {

// Each variant holds the member and the orders read so far, newest first.
struct CheckOutHistoryLoading {
    std::shared_ptr<const CustomerDto> customer;
    std::vector<OrderDto> orders;
    bool operator==(const CheckOutHistoryLoading& other) const;
};
struct CheckOutHistoryLoaded {
    std::shared_ptr<const CustomerDto> customer;
    std::vector<OrderDto> orders;
    bool operator==(const CheckOutHistoryLoaded& other) const;
};
// The last read failed; the orders read before stay. The outcome holds the
// catalog text the tab shows for it.
struct CheckOutHistoryFailure {
    std::shared_ptr<const CustomerDto> customer;
    std::vector<OrderDto> orders;
    Outcome outcome;
    bool operator==(const CheckOutHistoryFailure& other) const;
};
using CheckOutHistoryState = std::variant<CheckOutHistoryLoading, CheckOutHistoryLoaded, CheckOutHistoryFailure>;

const std::vector<OrderDto>& ordersOf(const CheckOutHistoryState& state);
// Orders equal field by field, in order.
bool sameOrders(const std::vector<OrderDto>& a, const std::vector<OrderDto>& b);

// The purchase history of one member: the sales of the last twelve months,
// read kPageSize at a time. It starts loading with no orders; the tab asks
// for the first page and for each further one.
class CheckOutHistoryCubit : public StateHolder<CheckOutHistoryState> {
public:
    static constexpr int kPageSize = 17;

    CheckOutHistoryCubit(std::shared_ptr<CheckOutHistoryService> history, std::shared_ptr<const CustomerDto> customer,
                         BackgroundCalls calls);

    // The next page, from the number of orders already read. Asked again
    // while a page is on its way, or after a short page (there is no more),
    // it does nothing, so no order is ever listed twice. After a failure the
    // same page is read again.
    void getHistoryData();

    bool reading() const { return !operations_.idle(); }
    // A page shorter than kPageSize came: every order is listed.
    bool complete() const { return complete_; }

private:
    std::shared_ptr<CheckOutHistoryService> history_;
    std::shared_ptr<const CustomerDto> customer_;
    BackgroundCalls calls_;
    bool complete_ = false;
    // How the last read ended, for the next failure's serial.
    Outcome outcome_;
    // Last: closed first, so no step comes back into a holder being taken apart.
    OperationQueue operations_;
};

}  // namespace pos
