/*
 * Reads and writes the prices agreed with a customer for a product, where a newer row supersedes
 * an older one instead of replacing it. Reads therefore pick the newest row by created_time and
 * settle ties by the higher id. The SQL is written by hand, with caller values bound into the
 * Statement rather than pasted into its text. Most statements go through the prices_ data source
 * as records, while the count update and the product join use its access object directly.
 */
#include "infrastructure/impl_repositories/local_strategy_product_repository_impl.h"

#include "domain/core/state_error.h"
#include "infrastructure/impl_repositories/bound_list.h"
#include "platform/debug_log.h"

namespace pos {

// The customer code comes first, the reverse of the order in the method's name. Both are strings,
// so a swapped call still compiles and simply looks for the wrong pair.
std::optional<StrategyProductDto> LocalStrategyProductRepositoryImpl::getLatestByProductCodeAndCustomerCode(
    const std::string& customerCode, const std::string& productCode) {
    // Of two prices made at the same moment, the higher id: always the same one.
    Statement statement;
    statement.text = "select * from " + tableReference(prices_.tableName()) +
                     " where product_code = " + statement.bind(productCode) +
                     " and customer_code = " + statement.bind(customerCode) +
                     " order by created_time desc, id desc limit 1";
    debugLog()->debug("read: {}", statement.text);
    auto rows = prices_.readStatement(statement);
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

std::vector<StrategyProductDto> LocalStrategyProductRepositoryImpl::getListByCustomerCodeAndProductInListProductCode(
    const std::string& customerCode, const std::vector<std::string>& productCodes) {
    // With no codes there is nothing to match, so the database is not asked.
    if (productCodes.empty()) return {};
    Statement statement;
    // DISTINCT ON keeps the first row of each product_code in sort order, so the ORDER BY must
    // begin with that column and then put the newest first. If one product has ids 4 and 7 with
    // the same created_time, 7 is kept.
    statement.text = "SELECT DISTINCT ON (product_code) * FROM strategy_products WHERE product_code = ANY(";
    statement.text += boundList(statement, Json(productCodes), "text");
    statement.text += ") AND customer_code = " + statement.bind(customerCode);
    statement.text += " ORDER BY product_code, created_time DESC, id DESC";
    return prices_.readStatement(statement);
}

StrategyProductDto LocalStrategyProductRepositoryImpl::insert(const StrategyProductDto& price) {
    const auto stored = prices_.insert({price}, true);
    // Calling front() on an empty vector is undefined, so an insert that hands back no row is
    // raised as an error.
    if (stored.empty()) throw StateError("No element");
    return stored.front();
}

std::optional<StrategyProductDto> LocalStrategyProductRepositoryImpl::getByRequestKey(const std::string& key) {
    Statement statement;
    // The key is bound as text and cast, so a key that is not a valid UUID makes the statement
    // fail instead of finding nothing.
    statement.text = "select * from " + tableReference(prices_.tableName()) +
                     " where request_key = " + statement.bind(key) + "::uuid order by id limit 1";
    debugLog()->debug("read: {}", statement.text);
    auto rows = prices_.readStatement(statement);
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

std::vector<StrategyProductDto> LocalStrategyProductRepositoryImpl::updateIncreaseCount(
    const std::vector<StrategyProductDto>& prices) {
    std::vector<StrategyProductDto> counted;
    counted.reserve(prices.size());
    for (const auto& price : prices) {
        Statement statement;
        // The increase builds on the count stored in the row, so a stale copy held by the caller
        // cannot overwrite it.
        statement.text = "UPDATE strategy_products SET count = count + 1 WHERE id = ";
        // An absent id is bound as NULL and so raises no row.
        statement.text += statement.bind(price.uuid() ? Json(*price.uuid()) : Json(nullptr)) + "::uuid";
        prices_.access().query(statement);
        // This count comes from the caller's copy and is not read back: a copy with 5 is returned
        // with 6, whatever the row now holds.
        counted.push_back(price.copyWith(price.count() + 1));
    }
    return counted;
}

std::vector<ContractProductDto> LocalStrategyProductRepositoryImpl::getListStrategyProductByCustomerCode(
    const std::string& customerCode, int, int offset) {
    Statement statement;
    // Two levels are needed because DISTINCT ON forces its own sort to start with product_code.
    // The inner query picks the newest price of each product, and the outer one lists those picks
    // newest first. PostgreSQL sorts NULL first in descending order, so an undated price would win
    // if it were not filtered out. The join drops prices whose product is not in products.
    statement.text =
        "SELECT * FROM (SELECT DISTINCT ON (sp.product_code) sp.created_time, sp.new_price, sp.product_code, "
        "sp.customer_code, p.name_full_size_14 FROM strategy_products sp "
        "JOIN products p ON p.code = sp.product_code "
        "WHERE sp.created_time IS NOT NULL AND sp.customer_code = ";
    statement.text += statement.bind(customerCode);
    // Pages hold at most 15 rows, whatever page size the caller passes. The product_code tie-break
    // keeps the paging order fixed for prices made at the same moment.
    statement.text +=
        " ORDER BY sp.product_code, sp.created_time DESC, sp.id DESC) AS newest "
        "ORDER BY created_time DESC, product_code ASC LIMIT 15 OFFSET " +
        statement.bind(offset);
    std::vector<ContractProductDto> result;
    for (const auto& row : prices_.access().query(statement)) result.push_back(fromJson<ContractProductDto>(row));
    return result;
}

}  // namespace pos
