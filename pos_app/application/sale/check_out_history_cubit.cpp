/*
 * Reads a member's orders page by page on a worker and publishes each step as a loading, loaded or
 * failure state. The orders already held travel through every one of these states, and their count
 * is the offset of the next read, so the published state itself is the reading position.
 */
#include "application/sale/check_out_history_cubit.h"

#include <utility>

#include "application/failure_message.h"
#include "platform/debug_log.h"

namespace pos {

// The sizes must match before the loop, which indexes both lists by the length of the first.
// Orders are compared through their JSON, so a field toJson leaves out would not count.
bool sameOrders(const std::vector<OrderDto>& a, const std::vector<OrderDto>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (toJson(a[i]) != toJson(b[i])) return false;
    }
    return true;
}

// The member is compared by pointer, so an equal copy counts as different; that cheap test also
// spares the JSON work.
bool CheckOutHistoryLoading::operator==(const CheckOutHistoryLoading& other) const {
    return customer == other.customer && sameOrders(orders, other.orders);
}

bool CheckOutHistoryLoaded::operator==(const CheckOutHistoryLoaded& other) const {
    return customer == other.customer && sameOrders(orders, other.orders);
}

bool CheckOutHistoryFailure::operator==(const CheckOutHistoryFailure& other) const {
    return customer == other.customer && sameOrders(orders, other.orders) && outcome == other.outcome;
}

// The explicit return type matters: without it the lambda would return a copy and the reference
// would dangle. The result lives as long as the given state.
const std::vector<OrderDto>& ordersOf(const CheckOutHistoryState& state) {
    return std::visit([](const auto& s) -> const std::vector<OrderDto>& { return s.orders; }, state);
}

// The base is initialised first, so it copies the customer before the member below moves it away.
CheckOutHistoryCubit::CheckOutHistoryCubit(std::shared_ptr<CheckOutHistoryService> history,
                                           std::shared_ptr<const CustomerDto> customer, BackgroundCalls calls)
    : StateHolder(CheckOutHistoryLoading{customer, {}}),
      history_(std::move(history)),
      customer_(std::move(customer)),
      calls_(std::move(calls)) {}

void CheckOutHistoryCubit::getHistoryData() {
    // A page on its way is the one asked for: asked again meanwhile, nothing more is read.
    if (!operations_.idle() || complete_) return;
    debugLog()->debug("purchase history: reading the next orders");
    // A copy, because emit replaces the state that ordersOf refers into.
    auto held = ordersOf(state());
    operations_.enqueue(
        "getHistoryData",
        [this, held](const OperationQueue::Handle& op) {
            const int offset = static_cast<int>(held.size());
            const std::string code = customer_ ? customer_->codeRM.value_or("") : "";
            emit(CheckOutHistoryLoading{customer_, held});
            // The job captures the service and plain values but not this, so the worker touches no
            // member of the holder.
            calls_.run(
                [history = history_, code, offset] { return history->getByCustomerCode(code, kPageSize, offset); },
                op.finish([this, held](const std::vector<OrderDto>& page) {
                    // With 17 a page, 34 orders take a third, empty read to set this. It is set
                    // before emit, so whoever receives the loaded state already sees it.
                    complete_ = static_cast<int>(page.size()) < kPageSize;
                    auto orders = held;
                    orders.insert(orders.end(), page.begin(), page.end());
                    emit(CheckOutHistoryLoaded{customer_, std::move(orders)});
                }),
                op.failure());
        },
        [this, held](std::exception_ptr error) {
            debugLog()->error("a member's purchase history could not be read: {}", describeFailure(error));
            // Kept in a member because the loading and loaded states carry no outcome to continue
            // from.
            outcome_ = outcome_.next(failureMessage(error));
            emit(CheckOutHistoryFailure{customer_, held, outcome_});
        });
}

}  // namespace pos
