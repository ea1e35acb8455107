/*
 * Stores withdrawals and reads them back by activity log or by the request key they were made
 * with. Both reads build a Query with an explicit order, so repeated reads give the same sequence.
 */
#include "infrastructure/impl_repositories/local_withdrawal_repository_impl.h"

#include "infrastructure/impl_repositories/first_row.h"

namespace pos {

WithdrawalDto LocalWithdrawalRepositoryImpl::insert(const WithdrawalDto& withdrawal) {
    return firstRow(dataSource_.insert({withdrawal}, true));
}

std::vector<WithdrawalDto> LocalWithdrawalRepositoryImpl::getByActivityLog(const std::string& activityLogId) {
    Query query(dataSource_.columns());
    query.require("activity_log_id").equals(activityLogId);
    query.orderBy("withdraw_time");
    // Withdrawals made at the same moment would otherwise come back in no fixed order.
    query.thenBy("id");
    return dataSource_.read(query);
}

std::optional<WithdrawalDto> LocalWithdrawalRepositoryImpl::getByRequestKey(const std::string& key) {
    Query query(dataSource_.columns());
    query.require("request_key").equals(key);
    // Should several rows carry the key, this order makes the one taken the same each time.
    query.orderBy("id");
    return firstRowOrNone(dataSource_.read(query));
}

void LocalWithdrawalRepositoryImpl::createDB() { dataSource_.create(); }

}  // namespace pos
