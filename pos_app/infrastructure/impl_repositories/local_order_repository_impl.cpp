#include "infrastructure/impl_repositories/local_order_repository_impl.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "domain/core/state_error.h"
#include "domain/repositories/not_found_by_order_uuid.h"
#include "infrastructure/impl_repositories/first_row.h"
#include "platform/debug_log.h"

namespace pos {

namespace {

// The advisory-lock space of the daily order count; the second key is the day.
constexpr int64_t kOrderCountLock = 0x4f524452;  // "ORDR"

// The local calendar day of a moment, in the process's time zone (the register's).
std::chrono::year_month_day localDay(const DateTime& moment) {
    const auto p = moment.toLocal().parts();
    return std::chrono::year_month_day{std::chrono::year(p.year), std::chrono::month(static_cast<unsigned>(p.month)),
                                       std::chrono::day(static_cast<unsigned>(p.day))};
}

// "yyyy-MM-dd", as the server reads a date.
std::string isoDate(const std::chrono::year_month_day& day) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                  static_cast<unsigned>(day.day()));
    return text;
}

// "yyyyMMdd": how an order code of the day begins.
std::string dayPrefix(const std::chrono::year_month_day& day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                  static_cast<unsigned>(day.day()));
    return text;
}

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
    // Sales of the same second would otherwise swap places between pages.
    query.thenBy("id", true);
    query.limit = limit;
    query.offset = offset;
    return dataSource_.read(query);
}

int64_t LocalOrderRepositoryImpl::countToday(const DateTime& now) {
    // The register's day, not the server's: order_time holds the register's
    // wall-clock time, and a server in another zone has another date.
    const auto day = localDay(now);
    auto& access = dataSource_.access();
    // Held until the sale's transaction ends: a second register numbering the
    // same day waits until this sale is stored or rolled back.
    if (access.inTransaction()) lockDay(now);
    // The highest number, not the number of orders: an undone sale leaves a
    // gap below codes that still exist. Only codes of the day's form are
    // numbers of it. Written as idx_orders_day_number is, so the answer is
    // its last entry for the day, however many sales the day has had.
    const auto rows = access.query(
        "select coalesce((select substr(code, 9)::bigint from orders"
        " WHERE order_time::date = $1::date AND substr(code, 1, 8) = $2"
        " AND substr(code, 9) ~ '^[0-9]{6,18}$' ORDER BY substr(code, 9)::bigint DESC LIMIT 1) + 1, 0) as count",
        {}, {Json(isoDate(day)), Json(dayPrefix(day))});
    return firstRow(rows).at("count").get<int64_t>();
}

void LocalOrderRepositoryImpl::lockDay(const DateTime& now) {
    auto& access = dataSource_.access();
    if (!access.inTransaction()) throw StateError("the day's order lock needs a running transaction");
    const auto day = localDay(now);
    const int64_t dayKey = static_cast<int>(day.year()) * 10000 + static_cast<unsigned>(day.month()) * 100 +
                           static_cast<unsigned>(day.day());
    // Nothing is read from its answer: it goes out with the unit's next statement.
    access.sendLater("SELECT pg_advisory_xact_lock($1, $2::int)",
                     {std::to_string(kOrderCountLock), std::to_string(dayKey)}, nullptr);
}

std::optional<OrderDto> LocalOrderRepositoryImpl::getByCode(const std::string& code, const std::string& posId) {
    Query query(dataSource_.columns());
    query.require("code").equals(code);
    query.require("pos_id").equals(posId);
    query.orderBy("id");
    return firstRowOrNone(dataSource_.read(query));
}

void LocalOrderRepositoryImpl::deleteById(const std::string& uuid) { dataSource_.remove(uuid, "id"); }

void LocalOrderRepositoryImpl::createDB() { dataSource_.create(); }

}  // namespace pos
