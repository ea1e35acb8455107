/*
 * Keeps a register's activity logs from opening to closing: insert opens one, getByPosId finds the
 * current one, and markLogin, keepStartingCash and close fill in its columns step by step. Each of
 * these steps names just the columns it is about. close and markLogin store a key beside their
 * values, and getClosedBy and getByLoginKey search by that key, so a caller can tell whether its
 * own closing or login was stored.
 */
#include "infrastructure/impl_repositories/local_activity_logs_repository_impl.h"

#include "infrastructure/impl_repositories/first_row.h"
#include "platform/debug_log.h"

namespace pos {

ActivityLogsDto LocalActivityLogsRepositoryImpl::insert(const ActivityLogsDto& log) {
    // An insert that gives back no row throws StateError, so a log that is returned was stored.
    return firstRow(dataSource_.insert({log}, true));
}

void LocalActivityLogsRepositoryImpl::update(std::optional<int64_t> endingCash, const std::string& id,
                                             std::optional<DateTime> closingTime, std::optional<DateTime> loginTime) {
    // An absent argument adds no key, so its column is not named in the update, and this method
    // cannot set a column back to null. With endingCash 500 alone, the object holds ending_cash
    // and nothing else.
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

void LocalActivityLogsRepositoryImpl::close(const std::string& id, int64_t endingCash, const DateTime& closingTime,
                                            const std::string& closingKey) {
    // Time, cash and key go out in one update, so the closing cannot be stored without the key
    // that getClosedBy looks for.
    Json values = Json::object();
    values["closing_time"] = closingTime.toIso8601String();
    values["ending_cash"] = endingCash;
    values["closing_key"] = closingKey;
    dataSource_.update(values, id);
}

std::optional<ActivityLogsDto> LocalActivityLogsRepositoryImpl::getClosedBy(const std::string& id,
                                                                            const std::string& closingKey) {
    // Both conditions must hold: a log closed under another key answers nothing, just as an
    // unknown id does.
    Query query(dataSource_.columns());
    query.require("id").equals(id);
    query.require("closing_key").equals(closingKey);
    return firstRowOrNone(dataSource_.read(query));
}

bool LocalActivityLogsRepositoryImpl::keepStartingCash(const std::string& id, int64_t startingCash) {
    Statement statement;
    // The null test and the write are one statement, so of two callers at the same moment one
    // stores its amount. On a log without starting cash, 30000 is stored and the answer is true; a
    // later 50000 matches no row, the answer is false and 30000 stays. An unknown id gives false
    // too.
    statement.text = "update " + tableReference(dataSource_.tableName()) +
                     " set starting_cash = " + statement.bind(startingCash) + " where id = " + statement.bind(id) +
                     " and starting_cash is null returning id";
    debugLog()->debug("query: {}", statement.text);
    return !dataSource_.access().query(statement).empty();
}

void LocalActivityLogsRepositoryImpl::markLogin(const std::string& id, const DateTime& loginTime,
                                                const std::string& loginKey) {
    // A later login replaces both values, so the log is found by its latest login key and no
    // longer by an earlier one.
    Json values = Json::object();
    values["login_time"] = loginTime.toIso8601String();
    values["login_key"] = loginKey;
    dataSource_.update(values, id);
}

std::optional<ActivityLogsDto> LocalActivityLogsRepositoryImpl::getByLoginKey(const std::string& loginKey) {
    Query query(dataSource_.columns());
    query.require("login_key").equals(loginKey);
    // The key alone finds the log here; the sort settles which row is answered should two logs
    // hold the same key.
    query.orderBy("id");
    return firstRowOrNone(dataSource_.read(query));
}

void LocalActivityLogsRepositoryImpl::createDB() { dataSource_.create(); }

}  // namespace pos
