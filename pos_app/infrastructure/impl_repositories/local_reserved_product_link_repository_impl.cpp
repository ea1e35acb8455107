#include "infrastructure/impl_repositories/local_reserved_product_link_repository_impl.h"

#include <exception>

#include "domain/repositories/add_list_reserved_product_link_exception.h"
#include "platform/debug_log.h"

namespace pos {

std::vector<ReservedProductLinkDto> LocalReservedProductLinkRepositoryImpl::addAll(
    const std::vector<ReservedProductLinkDto>& links) {
    try {
        return dataSource_.insert(links);
    } catch (const std::exception& e) {
        // Callers catch the rows' own kind; the database's failure stays inside it as the cause.
        debugLog()->debug("addAll: {}", e.what());
        std::throw_with_nested(AddListReservedProductLinkException());
    }
}

std::vector<Json> LocalReservedProductLinkRepositoryImpl::findOnJoinReservedAndProductByReservedId(int64_t reservedId) {
    // Columns named twice keep the last value: the plain id and quantity are
    // the row's own, since the link's columns come after the product's.
    Statement statement;
    statement.text =
        "SELECT p.*, r.*, rpl.*, rpl.quantity AS \"rpl.quantity\", p.code AS \"p.code\", rpl.id AS \"rpl.id\","
        " p.id AS \"p.id\", rpl.\"index\" AS \"rpl.index\", p.tax_percentage AS \"p.tax_percentage\","
        " p.quantity AS \"p.quantity\""
        " FROM reserved_product_link rpl JOIN products p ON rpl.product_id = p.id"
        " JOIN reserved r ON rpl.reserved_id = r.id WHERE r.id = " +
        statement.bind(reservedId);
    return dataSource_.access().query(statement);
}

void LocalReservedProductLinkRepositoryImpl::createDb() { dataSource_.create(); }

}  // namespace pos
