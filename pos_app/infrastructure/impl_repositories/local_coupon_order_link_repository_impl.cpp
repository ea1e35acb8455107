#include "infrastructure/impl_repositories/local_coupon_order_link_repository_impl.h"

#include <algorithm>
#include <exception>

#include "infrastructure/impl_repositories/first_row.h"
#include "platform/debug_log.h"

namespace pos {

std::vector<CouponOrderLinkDto> LocalCouponOrderLinkRepositoryImpl::rawAddAll(
    const std::vector<CouponOrderLinkDto>& links) {
    debugLog()->debug("---- rawAddAll ----");
    if (links.empty()) return {};
    debugLog()->debug("---- _rawAddAll ----");
    // The database assigns the ids; nothing comes back, so inside a unit the
    // links go out with its next statement.
    dataSource_.insertLater(links, nullptr);
    return {};
}

std::optional<CouponOrderLinkDto> LocalCouponOrderLinkRepositoryImpl::getByCouponCode(const std::string& code) {
    try {
        Query query(dataSource_.columns());
        query.require("coupon_code").equals(code);
        // Any link says the code was used; the answer is the same one each
        // time. Sorted by the code first, so that the code's index serves it.
        query.orderBy("coupon_code");
        query.thenBy("id");
        query.limit = 1;
        return firstRowOrNone(dataSource_.read(query));
    } catch (const std::exception& e) {
        // A check that failed must not let a used coupon pass as unused.
        debugLog()->debug("getByCouponCode: {}", e.what());
        throw;
    }
}

std::vector<CouponOrderLinkDto> LocalCouponOrderLinkRepositoryImpl::findByOrderId(const std::string& orderId) {
    Query query(dataSource_.columns());
    query.require("order_id").equals(orderId);
    return dataSource_.read(query);
}

void LocalCouponOrderLinkRepositoryImpl::deleteByOrderId(const std::string& orderId) {
    dataSource_.remove(orderId, "order_id");
}

void LocalCouponOrderLinkRepositoryImpl::createDB() { dataSource_.create(); }

}  // namespace pos
