/*
 * Pages through one customer's orders for the detail table. Each getHistoryData call queues a read
 * that starts at the number of rows already held, and the orders it brings are appended to those
 * rows. The rows travel inside every alternative of the state, so loading and failure keep showing
 * them.
 */
#include "application/store_operation/detail_debtors_cubit.h"

#include <utility>

#include "application/failure_message.h"
#include "domain/core/date_time_format.h"
#include "platform/debug_log.h"

namespace pos {

Json DetailDebtDetailData::getRows() const {
    Json row = Json::object();
    // An order without a time gives an empty text, so the key is present in every row.
    row["date"] = order.orderTimeRM ? DateTimeFormat::format(*order.orderTimeRM, "yyyy/MM/dd HH:mm") : "";
    row["code"] = order.codeRM.value_or("");
    row["total_debt"] = order.finalBill();
    row["select_detail"] = -1;
    row["select_pay"] = -1;
    return row;
}

const std::vector<DetailDebtDetailData>& itemsOf(const DetailDebtorsState& state) {
    // The lambda's return type is spelled out because a deduced one would copy the vector and
    // leave the caller a reference to a temporary. Each alternative must have an items member for
    // this to compile.
    return std::visit([](const auto& s) -> const std::vector<DetailDebtDetailData>& { return s.items; }, state);
}

DetailDebtorsCubit::DetailDebtorsCubit(std::shared_ptr<CheckOutHistoryService> history, BackgroundCalls calls)
    : StateHolder(DetailInitial{}), history_(std::move(history)), calls_(std::move(calls)) {}

void DetailDebtorsCubit::getHistoryData(const std::string& customerCode) {
    debugLog()->debug("member {}: reading the next orders", customerCode);
    // Each read follows the rows the one before it brought, so none is read twice.
    operations_.enqueue(
        "getHistoryData",
        [this, customerCode](const OperationQueue::Handle& op) {
            // Copied when the queued step starts, not at the call. With 20 rows held, the offset
            // is 20 and the read asks for the next kLimit orders.
            auto held = itemsOf(state());
            const int offset = static_cast<int>(held.size());
            emit(DetailLoading{held});
            calls_.run([history = history_, customerCode,
                        offset] { return history->getByCustomerCode(customerCode, kLimit, offset); },
                       op.finish([this, held](const std::vector<OrderDto>& orders) {
                           auto items = held;
                           for (const auto& order : orders) items.push_back(DetailDebtDetailData{order});
                           emit(DetailLoaded{std::move(items)});
                       }),
                       op.failure());
        },
        [this](std::exception_ptr error) {
            debugLog()->error("a debtor's orders could not be read: {}", describeFailure(error));
            // Kept in the holder because only DetailFailed carries an outcome; the loading and
            // loaded states between two failures would lose it.
            outcome_ = outcome_.next(failureMessage(error));
            emit(DetailFailed{itemsOf(state()), outcome_});
        });
}

}  // namespace pos
