/*
 * Stores the working periods of an activity log and finds them again by log or by request key. A
 * period counts as open while its end_working_time is null, so writing that time through update
 * takes it out of getOpenDataByActivity.
 */
#include "infrastructure/impl_repositories/local_activity_log_user_links_repository_impl.h"

#include <stdexcept>

#include "infrastructure/impl_repositories/first_row.h"
#include "platform/debug_log.h"

namespace pos {

ActivityLogUserLinksDto LocalActivityLogUserLinksRepositoryImpl::insert(const ActivityLogUserLinksDto& link) {
    // A period without its log could be stored but never read back.
    if (link.activityLogIdRM.empty()) throw std::invalid_argument("a working period needs its activity log");
    // An insert that gives back no row throws StateError instead of answering an empty period.
    return firstRow(dataSource_.insert({link}, true));
}

void LocalActivityLogUserLinksRepositoryImpl::update(const ActivityLogUserLinksDto& link) {
    // The row is picked by the link's uuid; a link without one passes null as the key.
    dataSource_.update(toJson(link), link.uuidRM ? Json(*link.uuidRM) : Json(nullptr));
}

std::vector<ActivityLogUserLinksDto> LocalActivityLogUserLinksRepositoryImpl::getOpenDataByActivity(
    const std::string& activityLogId) {
    Statement statement;
    // Earliest start first; periods without a start come last, and equal starts are told apart by
    // id, so the order is the same on each read.
    statement.text = "select * from " + tableReference(dataSource_.tableName()) +
                     " where activity_log_id = " + statement.bind(activityLogId) +
                     " and end_working_time is null order by start_working_time asc nulls last, id asc";
    debugLog()->debug("read: {}", statement.text);
    return dataSource_.readStatement(statement);
}

std::optional<ActivityLogUserLinksDto> LocalActivityLogUserLinksRepositoryImpl::getByRequestKey(
    const std::string& key) {
    Query query(dataSource_.columns());
    query.require("request_key").equals(key);
    query.orderBy("id");
    // No match is a normal answer here, not an error. If a key is stored twice, the sort by id
    // settles which row is answered.
    return firstRowOrNone(dataSource_.read(query));
}

void LocalActivityLogUserLinksRepositoryImpl::createDB() { dataSource_.create(); }

}  // namespace pos
