#include "infrastructure/impl_repositories/local_order_product_link_repository_impl.h"

#include <exception>

#include "domain/core/failure_kind.h"
#include "domain/repositories/add_list_order_product_link_exception.h"
#include "infrastructure/data_sources/local_schema.h"
#include "platform/debug_log.h"

namespace pos {

namespace {

void logLines(const std::vector<OrderProductLinkDto>& lines) {
    // Every line's text costs more than its insert: built only when it is written.
    if (debugLog()->should_log(spdlog::level::debug)) {
        std::string text;
        for (const auto& line : lines) text += line.toString() + " ";
        debugLog()->debug("order lines to store ({}): {}", lines.size(), text);
    }
}

// Callers catch the lines' own kind; the database's failure stays inside it as the cause.
[[noreturn]] void failLines(std::exception_ptr cause) {
    onFailureOf<std::exception>(cause, [](const std::exception& e) {
        debugLog()->debug("addAll: {}", e.what());
        std::throw_with_nested(AddListOrderProductLinkException());
    });
    std::rethrow_exception(cause);
}

}  // namespace

std::vector<OrderProductLinkDto> LocalOrderProductLinkRepositoryImpl::addAll(
    const std::vector<OrderProductLinkDto>& lines) {
    logLines(lines);
    try {
        // The caller keeps its lines: only the ids the database gave them come back.
        return dataSource_.insertAssigning(lines, {"id"});
    } catch (const std::exception&) {
        failLines(std::current_exception());
    }
}

void LocalOrderProductLinkRepositoryImpl::addAllWithoutIds(const std::vector<OrderProductLinkDto>& lines) {
    logLines(lines);
    try {
        dataSource_.insertLater(lines, failLines);
    } catch (const AddListOrderProductLinkException&) {
        throw;
    } catch (const std::exception&) {
        failLines(std::current_exception());
    }
}

std::vector<OrderProductLinkDto> LocalOrderProductLinkRepositoryImpl::getByOrderId(const std::string& orderId) {
    Query query(dataSource_.columns());
    query.require("order_id").equals(orderId);
    std::vector<std::string> declared;
    for (const auto& column : dataSource_.columns()) declared.push_back(column.name);
    return dataSource_.read(query, declared);
}

void LocalOrderProductLinkRepositoryImpl::deleteByOrderId(const std::string& orderId) {
    dataSource_.remove(orderId, "order_id");
}

void LocalOrderProductLinkRepositoryImpl::createDb() { dataSource_.create(); }

void LocalOrderProductLinkRepositoryImpl::removeTriggers() { LocalSchema(connection_).removeTriggers(); }

}  // namespace pos
