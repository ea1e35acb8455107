#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/dtos/activity_log_order_links_dto.h"
#include "domain/dtos/linked_sales_totals.h"
#include "domain/dtos/order_dto.h"

namespace pos {

// The paid sales of an activity log (table `activity_log_order_links`).
class LocalActivityLogOrderLinksRepository {
public:
    virtual ~LocalActivityLogOrderLinksRepository() = default;

    // One link per log and order: a link already stored is answered as it is.
    virtual ActivityLogOrderLinksDto insert(const ActivityLogOrderLinksDto& link) = 0;
    // Links a new sale to the register's current log (the one opened last),
    // found by the same statement, which inside a unit goes out with the
    // unit's next one and fails the unit when it fails. A register without
    // a log links nothing; the debug log says so.
    virtual void linkToCurrentLog(const std::string& orderId, const std::string& posId,
                                  std::optional<int64_t> storeId) = 0;
    virtual std::vector<ActivityLogOrderLinksDto> getByActivity(const std::string& activityLogId) = 0;
    // The stored order once per link that names it; empty when no log names it.
    virtual std::vector<OrderDto> findOnJoinActivityLogAndOrdersByOrderUuid(const std::string& orderId) = 0;
    // The totals of the sales a log names, each sale once, in one statement
    // however many there are.
    virtual LinkedSalesTotals totalsByActivity(const std::string& activityLogId) = 0;
    virtual void createDB() = 0;
};

}  // namespace pos
