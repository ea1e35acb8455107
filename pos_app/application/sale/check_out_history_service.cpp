#include "application/sale/check_out_history_service.h"

#include "domain/core/date_time.h"
#include "platform/debug_log.h"

namespace pos {

std::vector<OrderDto> CheckOutHistoryService::getByCustomerCode(const std::string& customerCode, int limit,
                                                                int offset) {
    const auto now = DateTime::fromTimePoint(clock_->now());
    const auto p = now.parts();
    // A day the earlier year lacks (29 February) rolls over into the next month.
    const auto yearAgo = DateTime::local(p.year - 1, p.month, p.day, p.hour, p.minute);
    auto orders = orders_->getByCustomerCodeWhereTimeRage(customerCode, now, limit, offset, yearAgo);
    // The texts are made only when the debug lines are written: a page is read at every scroll.
    if (debugLog()->should_log(spdlog::level::debug)) {
        for (const auto& order : orders) debugLog()->debug("getByCustomerCode: {}", order.toStringUsedPoint());
    }
    return orders;
}

}  // namespace pos
