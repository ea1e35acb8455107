/*
 * Records which coupons an order used and answers whether a coupon is already tied to another
 * order. linkedElsewhere and linkedElsewhereLater share one statement and one reader of its rows,
 * so they give the same answer; the first waits for it, the second passes it to a callback. Links
 * are written without waiting and are removed by order, not one by one.
 */
#include "infrastructure/impl_repositories/local_coupon_order_link_repository_impl.h"

#include <algorithm>
#include <exception>

#include "infrastructure/impl_repositories/bound_list.h"
#include "infrastructure/impl_repositories/first_row.h"
#include "platform/debug_log.h"

namespace pos {

// The answer is empty whatever was given; a caller that needs the stored links reads them with
// findByOrderId.
std::vector<CouponOrderLinkDto> LocalCouponOrderLinkRepositoryImpl::rawAddAll(
    const std::vector<CouponOrderLinkDto>& links) {
    if (links.empty()) return {};
    debugLog()->debug("coupon links: {} go out with the next statement", links.size());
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

namespace {

// IS DISTINCT FROM also counts a link whose order_id is null as elsewhere, which a plain <> would
// drop. With A linked to order 1 and B to orders 2 and 3, checking A and B for order 1 answers B,
// once.
Statement linkedElsewhereCheck(const std::vector<std::string>& codes, const std::string& orderId) {
    Statement statement;
    const auto order = statement.bind(orderId);
    statement.text = "SELECT DISTINCT coupon_code FROM order_coupon_links WHERE coupon_code = ANY(" +
                     boundList(statement, Json(codes), "text") + ") AND order_id IS DISTINCT FROM " + order +
                     "::uuid ORDER BY coupon_code";
    return statement;
}

std::vector<std::string> couponCodes(const ResultRows& rows) {
    // The column's position is looked up once, before the loop, and serves all rows.
    const int column = rows.column("coupon_code");
    std::vector<std::string> codes;
    codes.reserve(static_cast<size_t>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) codes.push_back(rows.cell(r, column).get<std::string>());
    return codes;
}

}  // namespace

std::vector<std::string> LocalCouponOrderLinkRepositoryImpl::linkedElsewhere(const std::vector<std::string>& codes,
                                                                             const std::string& orderId) {
    if (codes.empty()) return {};
    std::vector<std::string> linked;
    // The callback fills a local variable by reference, so this relies on visit calling it before
    // it returns.
    dataSource_.access().visit(linkedElsewhereCheck(codes, orderId),
                               [&](const ResultRows& rows) { linked = couponCodes(rows); });
    return linked;
}

void LocalCouponOrderLinkRepositoryImpl::linkedElsewhereLater(
    const std::vector<std::string>& codes, const std::string& orderId,
    const std::function<void(std::vector<std::string>)>& answered) {
    // Without codes no statement is sent, and the callback runs inside this call rather than
    // later.
    if (codes.empty()) return answered({});
    const auto statement = linkedElsewhereCheck(codes, orderId);
    PostgresAccess::ParameterTexts values;
    // sendLater takes its parameters as texts, so the bound values are converted in their bound
    // order, which the placeholders count on.
    for (const auto& value : statement.params) values.emplace_back(parameterText(value));
    // The callback is captured by copy because the rows may arrive after this call has returned
    // and its arguments are gone.
    dataSource_.access().sendLater(statement.text, std::move(values), nullptr,
                                   [answered](const ResultRows& rows) { answered(couponCodes(rows)); });
}

std::vector<CouponOrderLinkDto> LocalCouponOrderLinkRepositoryImpl::findByOrderId(const std::string& orderId) {
    Query query(dataSource_.columns());
    query.require("order_id").equals(orderId);
    return dataSource_.read(query);
}

void LocalCouponOrderLinkRepositoryImpl::deleteByOrderId(const std::string& orderId) {
    // The column is named because the value is an order's id, not a link's: all links of the order
    // go.
    dataSource_.remove(orderId, "order_id");
}

void LocalCouponOrderLinkRepositoryImpl::createDB() { dataSource_.create(); }

}  // namespace pos
