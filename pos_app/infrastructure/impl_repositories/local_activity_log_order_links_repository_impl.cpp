#include "infrastructure/impl_repositories/local_activity_log_order_links_repository_impl.h"

#include <stdexcept>

#include "infrastructure/data_sources/local_tables.h"
#include "infrastructure/impl_repositories/first_row.h"
#include "platform/debug_log.h"

namespace pos {

ActivityLogOrderLinksDto LocalActivityLogOrderLinksRepositoryImpl::insert(const ActivityLogOrderLinksDto& link) {
    // A link without its log or its order could be stored but never read back.
    if (link.activityLogIdRM.empty() || link.orderIdRM.empty()) {
        throw std::invalid_argument("an order link needs its activity log and its order");
    }
    // A sale is linked once per log: linking it again (a retry after a lost
    // answer) answers the link already stored, so no report counts it twice.
    const std::string table = tableReference(dataSource_.tableName());
    Statement statement;
    const std::string log = statement.bind(link.activityLogIdRM) + "::uuid";
    const std::string order = statement.bind(link.orderIdRM) + "::uuid";
    statement.text = "INSERT INTO " + table + " (activity_log_id, order_id, store_id) SELECT " + log + ", " + order +
                     ", " + statement.bind(link.storeIdRM ? Json(*link.storeIdRM) : Json(nullptr)) +
                     "::int WHERE NOT EXISTS (SELECT 1 FROM " + table + " WHERE activity_log_id = " + log +
                     " AND order_id = " + order + ")";
    debugLog()->debug("insert: {}", statement.text);
    auto stored = dataSource_.readStatement(statement, fields<ActivityLogOrderLinksDto>());
    if (!stored.empty()) return stored.front();

    Statement existing;
    existing.text = "select * from " + table + " where activity_log_id = " + existing.bind(link.activityLogIdRM) +
                    "::uuid and order_id = " + existing.bind(link.orderIdRM) + "::uuid order by id limit 1";
    debugLog()->debug("read: {}", existing.text);
    return firstRow(dataSource_.readStatement(existing));
}

void LocalActivityLogOrderLinksRepositoryImpl::linkToCurrentLog(const std::string& orderId, const std::string& posId,
                                                                std::optional<int64_t> storeId) {
    if (orderId.empty()) throw std::invalid_argument("an order link needs its order");
    // The log getByPosId answers; read here rather than by the sale, so the
    // link costs the sale no round trip of its own.
    const std::string text = "INSERT INTO " + tableReference(dataSource_.tableName()) +
                             " (activity_log_id, order_id, store_id) SELECT id, $1::uuid, $2::int FROM " +
                             tableReference(local_tables::activityLogs().tableName) +
                             " WHERE pos_id = $3::uuid ORDER BY opening_time DESC NULLS LAST, id DESC LIMIT 1"
                             " RETURNING id";
    PostgresAccess::ParameterTexts values{orderId, storeId ? std::optional(std::to_string(*storeId)) : std::nullopt,
                                          posId.empty() ? std::nullopt : std::optional(posId)};
    dataSource_.access().sendLater(
        text, std::move(values),
        [](std::exception_ptr failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                debugLog()->error("the sale's link to the day's activity log was not stored: {}", e.what());
            }
        },
        [orderId](const ResultRows& rows) {
            // The sale is stored all the same: a register that never logged
            // in has no closing to count it in.
            if (rows.size() == 0) {
                debugLog()->error("order {}: the register has no activity log to link it to", orderId);
            }
        });
}

std::vector<ActivityLogOrderLinksDto> LocalActivityLogOrderLinksRepositoryImpl::getByActivity(
    const std::string& activityLogId) {
    Query query(dataSource_.columns());
    query.require("activity_log_id").equals(activityLogId);
    auto links = dataSource_.read(query);
    Json rows = Json::array();
    for (const auto& link : links) rows.push_back(toJson(link));
    debugLog()->debug("getByActivity {}", rows.dump());
    return links;
}

std::vector<OrderDto> LocalActivityLogOrderLinksRepositoryImpl::findOnJoinActivityLogAndOrdersByOrderUuid(
    const std::string& orderId) {
    Statement statement;
    statement.text =
        "SELECT o.* FROM activity_log_order_links alol JOIN orders o ON alol.order_id = o.id"
        " WHERE alol.order_id = " +
        statement.bind(orderId);
    std::vector<OrderDto> orders;
    for (const auto& row : dataSource_.access().query(statement)) orders.push_back(fromJson<OrderDto>(row));
    return orders;
}

LinkedSalesTotals LocalActivityLogOrderLinksRepositoryImpl::totalsByActivity(const std::string& activityLogId) {
    // The same rules as LinkedSalesTotals::of, summed by the server over the
    // log's links (each sale once) joined to the stored sales: an absent
    // amount counts as 0, amounts are summed as bigint. Each sale is fetched
    // by its key (the lateral read cannot become a hash join), so the cost
    // follows the day's sales, never the year of sales before them.
    Statement statement;
    const std::string cash =
        "o.payment_method_id = " + statement.bind(LinkedSalesTotals::kCashPaymentMethodId) + " AND p.paid > 0";
    statement.text =
        "SELECT count(*) AS linked_sales, count(o.id) AS stored_sales,"
        " coalesce(sum(o.total_bill), 0)::bigint AS total_bill,"
        " coalesce(sum(p.paid), 0)::bigint AS paid,"
        " coalesce(sum(o.total_coupon_discount), 0)::bigint AS coupon_discount,"
        " coalesce(sum(coalesce(o.tax_8_value, 0)::bigint + coalesce(o.tax_10_value, 0)), 0)::bigint AS tax,"
        " coalesce(sum(p.paid) FILTER (WHERE " +
        cash + "), 0)::bigint AS cash_amount, count(*) FILTER (WHERE " + cash +
        ") AS cash_count,"
        " coalesce(sum(o.used_point) FILTER (WHERE o.used_point >= 1), 0)::bigint AS point_amount,"
        " count(*) FILTER (WHERE o.used_point >= 1) AS point_count"
        " FROM (SELECT DISTINCT order_id FROM activity_log_order_links WHERE activity_log_id = " +
        statement.bind(activityLogId) +
        "::uuid) l LEFT JOIN LATERAL (SELECT s.* FROM orders s WHERE s.id = l.order_id LIMIT 1) o ON true"
        " CROSS JOIN LATERAL (SELECT coalesce(o.final_bill, 0)::bigint - coalesce(o.used_point, 0) AS paid) p";
    const auto rows = dataSource_.access().query(statement);
    if (rows.empty()) throw std::runtime_error("the sales' totals came back without a row");
    const auto& row = rows.front();
    const auto number = [&row](const char* key) { return row.at(key).get<int64_t>(); };
    LinkedSalesTotals totals;
    totals.linkedSales = number("linked_sales");
    totals.storedSales = number("stored_sales");
    totals.totalBill = number("total_bill");
    totals.paid = number("paid");
    totals.couponDiscount = number("coupon_discount");
    totals.tax = number("tax");
    totals.cashAmount = number("cash_amount");
    totals.cashCount = number("cash_count");
    totals.pointAmount = number("point_amount");
    totals.pointCount = number("point_count");
    return totals;
}

void LocalActivityLogOrderLinksRepositoryImpl::createDB() { dataSource_.create(); }

}  // namespace pos
