#include "infrastructure/impl_repositories/local_activity_log_user_links_repository_impl.h"

#include <stdexcept>

#include "infrastructure/impl_repositories/first_row.h"

namespace pos {

ActivityLogUserLinksDto LocalActivityLogUserLinksRepositoryImpl::insert(const ActivityLogUserLinksDto& link) {
    // A period without its log could be stored but never read back.
    if (link.activityLogIdRM.empty()) throw std::invalid_argument("a working period needs its activity log");
    return firstRow(dataSource_.insert({link}, true));
}

void LocalActivityLogUserLinksRepositoryImpl::update(const ActivityLogUserLinksDto& link) {
    dataSource_.update(toJson(link), link.uuidRM ? Json(*link.uuidRM) : Json(nullptr));
}

std::vector<ActivityLogUserLinksDto> LocalActivityLogUserLinksRepositoryImpl::getOpenDataByActivity(
    const std::string& activityLogId) {
    Query query(dataSource_.columns());
    query.require("activity_log_id").equals(activityLogId);
    query.require("end_working_time").isNull();
    return dataSource_.read(query);
}

void LocalActivityLogUserLinksRepositoryImpl::createDB() { dataSource_.create(); }

}  // namespace pos
