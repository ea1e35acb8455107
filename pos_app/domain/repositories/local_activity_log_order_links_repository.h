#pragma once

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
    virtual std::vector<ActivityLogOrderLinksDto> getByActivity(const std::string& activityLogId) = 0;
    // The stored order once per link that names it; empty when no log names it.
    virtual std::vector<OrderDto> findOnJoinActivityLogAndOrdersByOrderUuid(const std::string& orderId) = 0;
    // The totals of the sales a log names, each sale once, in one statement
    // however many there are.
    virtual LinkedSalesTotals totalsByActivity(const std::string& activityLogId) = 0;
    virtual void createDB() = 0;
};

}  // namespace pos
