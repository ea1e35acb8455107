#include "infrastructure/impl_repositories/local_reserved_coupon_link_repository_impl.h"

namespace pos {

std::vector<ReservedCouponLinkDto> LocalReservedCouponLinkRepositoryImpl::insert(
    const std::vector<ReservedCouponLinkDto>& links) {
    if (links.empty()) return {};
    return dataSource_.insert(links);
}

std::vector<Json> LocalReservedCouponLinkRepositoryImpl::getByReservedIdJoinWithCouponTable(int64_t reservedId) {
    Statement statement;
    statement.text =
        "SELECT rcp.id AS \"rcp.id\", rcp.reserved_id AS \"rcp.reserved_id\", rcp.\"index\" AS \"rcp.index\","
        " rcp.product_item_index AS \"rcp.product_item_index\", c.*"
        " FROM reserved_coupon_links rcp JOIN coupons c ON rcp.coupon_code = c.code WHERE rcp.reserved_id = " +
        statement.bind(reservedId);
    return dataSource_.access().query(statement);
}

void LocalReservedCouponLinkRepositoryImpl::createDB() { dataSource_.create(); }

}  // namespace pos
