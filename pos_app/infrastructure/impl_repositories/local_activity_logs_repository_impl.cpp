#include "infrastructure/impl_repositories/local_activity_logs_repository_impl.h"

#include "infrastructure/impl_repositories/first_row.h"
#include "platform/debug_log.h"

namespace pos {

ActivityLogsDto LocalActivityLogsRepositoryImpl::insert(const ActivityLogsDto& log) {
    return firstRow(dataSource_.insert({log}, true));
}

void LocalActivityLogsRepositoryImpl::update(std::optional<int64_t> endingCash, const std::string& id,
                                             std::optional<DateTime> closingTime, std::optional<DateTime> loginTime) {
    Json values = Json::object();
    if (closingTime) values["closing_time"] = closingTime->toIso8601String();
    if (endingCash) values["ending_cash"] = *endingCash;
    if (loginTime) values["login_time"] = loginTime->toIso8601String();
    dataSource_.update(values, id);
}

std::optional<ActivityLogsDto> LocalActivityLogsRepositoryImpl::getByPosId(const std::string& posId) {
    if (posId.empty()) return std::nullopt;  // no register has no log; "" is no uuid
    // The register's current log is the one opened last: a new one is opened
    // only once that one is closed. Two opened at the same moment are told
    // apart by id, so the same one is always current.
    Statement statement;
    statement.text = "select * from " + tableReference(dataSource_.tableName()) +
                     " where pos_id = " + statement.bind(posId) +
                     " order by opening_time desc nulls last, id desc limit 1";
    debugLog()->debug("read: {}", statement.text);
    return firstRowOrNone(dataSource_.readStatement(statement));
}

void LocalActivityLogsRepositoryImpl::createDB() { dataSource_.create(); }

}  // namespace pos
