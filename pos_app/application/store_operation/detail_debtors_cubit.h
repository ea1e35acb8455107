#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "application/background_calls.h"
#include "application/outcome.h"
#include "application/sale/check_out_history_service.h"
#include "domain/core/json.h"
#include "domain/dtos/order_dto.h"
#include "platform/operation_queue.h"
#include "platform/state_holder.h"

namespace pos {

// One order of a debtor as a row of the detail table.
struct DetailDebtDetailData {
    OrderDto order;

    int64_t id() const { return -1; }
    // date ("yyyy/MM/dd HH:mm", local time), code, total_debt (the final bill,
    // 0 without one), select_detail and select_pay (-1).
    Json getRows() const;
    bool operator==(const DetailDebtDetailData& other) const { return toJson(order) == toJson(other.order); }
};

struct DetailInitial {
    std::vector<DetailDebtDetailData> items;
    bool operator==(const DetailInitial&) const = default;
};
struct DetailLoading {
    std::vector<DetailDebtDetailData> items;
    bool operator==(const DetailLoading&) const = default;
};
struct DetailLoaded {
    std::vector<DetailDebtDetailData> items;
    bool operator==(const DetailLoaded&) const = default;
};
// The orders could not be read: the rows held before, and the failed
// outcome whose catalog message says so.
struct DetailFailed {
    std::vector<DetailDebtDetailData> items;
    Outcome outcome;
    bool operator==(const DetailFailed&) const = default;
};
using DetailDebtorsState = std::variant<DetailInitial, DetailLoading, DetailLoaded, DetailFailed>;

const std::vector<DetailDebtDetailData>& itemsOf(const DetailDebtorsState& state);

// Reads a debtor's orders of the last twelve months, newest first, ten at most.
class DetailDebtorsCubit : public StateHolder<DetailDebtorsState> {
public:
    static constexpr int kLimit = 10;
    // The detail table's row and header height.
    static constexpr int kRowHeight = 50;

    DetailDebtorsCubit(std::shared_ptr<CheckOutHistoryService> history, BackgroundCalls calls);

    // Loading, then the rows held followed by the orders read; a failed read
    // ends in DetailFailed with its message, so the page never stays loading.
    void getHistoryData(const std::string& customerCode);

private:
    std::shared_ptr<CheckOutHistoryService> history_;
    BackgroundCalls calls_;
    // How the last read ended, for the next failure's serial.
    Outcome outcome_;
    // Last: closed first, so no step comes back into a holder being taken apart.
    OperationQueue operations_;
};

}  // namespace pos
