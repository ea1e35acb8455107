#include "infrastructure/impl_repositories/local_activity_log_order_links_repository_impl.h"

#include <stdexcept>

#include "infrastructure/impl_repositories/first_row.h"
#include "platform/debug_log.h"

namespace pos {

ActivityLogOrderLinksDto LocalActivityLogOrderLinksRepositoryImpl::insert(const ActivityLogOrderLinksDto& link) {
    // A link without its log or its order could be stored but never read back.
    if (link.activityLogIdRM.empty() || link.orderIdRM.empty()) {
        throw std::invalid_argument("an order link needs its activity log and its order");
    }
    return firstRow(dataSource_.insert({link}, true));
}

std::vector<ActivityLogOrderLinksDto> LocalActivityLogOrderLinksRepositoryImpl::getByActivity(
    const std::string& activityLogId) {
    Query query(dataSource_.columns());
    query.require("activity_log_id").equals(activityLogId);
    auto links = dataSource_.read(query);
    Json rows = Json::array();
    for (const auto& link : links) rows.push_back(toJson(link));
    debugLog()->debug("getByActivity {}", rows.dump());
    return links;
}

std::vector<OrderDto> LocalActivityLogOrderLinksRepositoryImpl::findOnJoinActivityLogAndOrdersByOrderUuid(
    const std::string& orderId) {
    Statement statement;
    statement.text =
        "SELECT o.* FROM activity_log_order_links alol JOIN orders o ON alol.order_id = o.id"
        " WHERE alol.order_id = " +
        statement.bind(orderId);
    std::vector<OrderDto> orders;
    for (const auto& row : dataSource_.access().query(statement)) orders.push_back(fromJson<OrderDto>(row));
    return orders;
}

void LocalActivityLogOrderLinksRepositoryImpl::createDB() { dataSource_.create(); }

}  // namespace pos
