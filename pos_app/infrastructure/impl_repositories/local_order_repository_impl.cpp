#include "infrastructure/impl_repositories/local_order_repository_impl.h"

#include <exception>

#include "domain/repositories/not_found_by_order_uuid.h"
#include "infrastructure/impl_repositories/first_row.h"
#include "platform/debug_log.h"

namespace pos {

namespace {

// The advisory-lock space of the daily order count; the second key is the day.
constexpr int64_t kOrderCountLock = 0x4f524452;  // "ORDR"

}  // namespace

OrderDto LocalOrderRepositoryImpl::add(const OrderDto& order) { return firstRow(dataSource_.insert({order})); }

OrderDto LocalOrderRepositoryImpl::getByUuid(const std::string& uuid) {
    try {
        Query query(dataSource_.columns());
        query.require("id").equals(uuid);
        return firstRow(dataSource_.read(query));
    } catch (const std::exception& e) {
        // A failed read is reported as not found too, as the sale's callers
        // expect; the cause is logged here and kept inside.
        debugLog()->debug("getByUuid: {}", e.what());
        std::throw_with_nested(NotFoundByOrderUuid());
    }
}

std::vector<OrderDto> LocalOrderRepositoryImpl::getByCustomerCodeWhereTimeRage(const std::string& customerCode,
                                                                               const DateTime& end, int limit,
                                                                               int offset, const DateTime& start) {
    Query query(dataSource_.columns());
    query.require("customer_code").equals(customerCode);
    // Bound as the records write their times, so a stored order_time and a
    // bound equal to it compare equal.
    query.require("order_time").isBetween(start.toIso8601String(), end.toIso8601String());
    query.orderBy("order_time", true);
    query.limit = limit;
    query.offset = offset;
    return dataSource_.read(query);
}

int64_t LocalOrderRepositoryImpl::countToday() {
    auto& access = dataSource_.access();
    if (access.inTransaction()) {
        // Held until the sale's transaction ends: a second register counting
        // the same day waits until this sale is stored or rolled back.
        access.query("SELECT pg_advisory_xact_lock($1, to_char(CURRENT_DATE, 'YYYYMMDD')::int)", {},
                     {Json(kOrderCountLock)});
    }
    const auto rows = access.query(
        "select count(*) as count from orders WHERE order_time >= CURRENT_DATE AND order_time < CURRENT_DATE + 1");
    return firstRow(rows).at("count").get<int64_t>();
}

void LocalOrderRepositoryImpl::deleteById(const std::string& uuid) { dataSource_.remove(uuid, "id"); }

void LocalOrderRepositoryImpl::createDB() { dataSource_.create(); }

}  // namespace pos
