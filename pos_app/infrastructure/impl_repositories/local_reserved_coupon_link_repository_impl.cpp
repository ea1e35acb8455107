#include "infrastructure/impl_repositories/local_reserved_coupon_link_repository_impl.h"

namespace pos {

std::vector<ReservedCouponLinkDto> LocalReservedCouponLinkRepositoryImpl::insert(
    const std::vector<ReservedCouponLinkDto>& links) {
    if (links.empty()) return {};
    return dataSource_.insert(links);
}

std::vector<Json> LocalReservedCouponLinkRepositoryImpl::getByReservedIdJoinWithCouponTable(int64_t reservedId) {
    // A code that the store server stored twice would otherwise bring the
    // held coupon back twice; the coupon is the newest row, as at the scan
    // (sorted by the code first, so that the code's index serves it).
    Statement statement;
    statement.text =
        "SELECT rcp.id AS \"rcp.id\", rcp.reserved_id AS \"rcp.reserved_id\", rcp.\"index\" AS \"rcp.index\","
        " rcp.product_item_index AS \"rcp.product_item_index\", c.*"
        " FROM reserved_coupon_links rcp JOIN LATERAL (SELECT * FROM coupons WHERE code = rcp.coupon_code"
        " ORDER BY code, id DESC LIMIT 1) c ON true WHERE rcp.reserved_id = " +
        statement.bind(reservedId) + " ORDER BY rcp.\"index\", rcp.id";
    return dataSource_.access().query(statement);
}

void LocalReservedCouponLinkRepositoryImpl::createDB() { dataSource_.create(); }

}  // namespace pos
