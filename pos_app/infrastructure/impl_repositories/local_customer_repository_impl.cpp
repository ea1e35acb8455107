#include "infrastructure/impl_repositories/local_customer_repository_impl.h"

#include "infrastructure/tablequery/row_form.h"
#include "platform/debug_log.h"

namespace pos {

std::optional<CustomerDto> LocalCustomerRepositoryImpl::findRanked(const std::string& column, const Json& value) {
    // The first ranked member with the value (by id) and its first link to a
    // rank that exists (by link id): the same row each time. Each step is an
    // index probe that yields its rows in that order, so nothing is sorted.
    const std::string& name = requireColumnName(column);
    Statement statement;
    statement.text =
        "SELECT c.*, fr.id AS id_rank FROM customers c "
        "CROSS JOIN LATERAL (SELECT r.id FROM customers_rank_links crl JOIN ranks r ON r.id = crl.rank_id "
        "WHERE crl.customer_id = c.id ORDER BY crl.id LIMIT 1) fr "
        "WHERE c." +
        name + " = ";
    statement.text += statement.bind(value) + " ORDER BY c." + name + ", c.id LIMIT 1";
    auto customers = readRecords<CustomerDto>(access(), statement);
    if (customers.empty()) return std::nullopt;
    return std::move(customers.front());
}

// getByCode and getById trace a failure on the debug level as it passes
// through; the code that handles it logs it as the error, once.
CustomerDto LocalCustomerRepositoryImpl::getByCode(const std::string& code) {
    std::optional<CustomerDto> customer;
    try {
        customer = findRanked("code", code);
    } catch (const std::exception& e) {
        debugLog()->debug("getByCode of a customer failed: {}", e.what());
        throw;
    }
    if (!customer) throw NotFoundCustomerByBarcodeException();
    return *customer;
}

CustomerDto LocalCustomerRepositoryImpl::getById(int64_t id) {
    std::optional<CustomerDto> customer;
    try {
        customer = findRanked("id", id);
    } catch (const std::exception& e) {
        debugLog()->debug("getById of a customer failed: {}", e.what());
        throw;
    }
    if (!customer) throw NotFoundCustomerByIdException();
    return *customer;
}

// The change is applied relative to the balance the caller read, so a sale on
// another register since then is kept rather than overwritten.
std::optional<int64_t> LocalCustomerRepositoryImpl::storePoint(const CustomerDto& customer, int64_t point) {
    Statement statement;
    statement.text = "UPDATE customers SET point = COALESCE(point, 0) + ";
    statement.text += statement.bind(point - customer.pointRM.value_or(0));
    statement.text += " WHERE id = " + statement.bind(customer.id()) + " RETURNING point";
    const auto rows = access().query(statement);
    if (rows.empty() || !rows.front()["point"].is_number_integer()) return std::nullopt;
    return rows.front()["point"].get<int64_t>();
}

CustomerDto LocalCustomerRepositoryImpl::updatePoint(const CustomerDto& customer, int64_t point) {
    return customer.copyWith(storePoint(customer, point).value_or(point));
}

EnterMoneyCustomerDto LocalCustomerRepositoryImpl::updatePoint(const EnterMoneyCustomerDto& customer, int64_t point) {
    return customer.copyWith(storePoint(customer, point).value_or(point));
}

}  // namespace pos
