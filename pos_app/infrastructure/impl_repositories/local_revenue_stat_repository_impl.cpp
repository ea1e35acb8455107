#include "infrastructure/impl_repositories/local_revenue_stat_repository_impl.h"

#include "infrastructure/impl_repositories/first_row.h"

namespace pos {

std::optional<RevenueStatDto> LocalRevenueStatRepositoryImpl::getByUserId(RevenueType type, int64_t userId) {
    Query query(dataSource_.columns());
    query.require("user_id").equals(userId);
    query.require("type").equals(std::string(enumText(type)));
    // The newest statistic when the person has several of the period.
    query.orderBy("user_id");
    query.thenBy("id", true);
    query.limit = 1;
    return firstRowOrNone(dataSource_.read(query));
}

void LocalRevenueStatRepositoryImpl::createDB() { dataSource_.create(); }

}  // namespace pos
