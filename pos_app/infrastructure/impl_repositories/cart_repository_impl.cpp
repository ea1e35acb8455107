/*
 * Reading, counting and adding throw NotImplementedError with the method's name, whatever the
 * arguments. Only update() returns normally; it writes the row to the debug log and stores
 * nothing.
 */
#include "infrastructure/impl_repositories/cart_repository_impl.h"

#include "domain/core/not_implemented_error.h"
#include "platform/debug_log.h"

namespace pos {

std::vector<CartItem> CartRepositoryImpl::getPaginationData(const Pagination&, const std::optional<BasicQuery>&) {
    throw NotImplementedError("getPaginationData");
}

std::vector<CartItem> CartRepositoryImpl::getAllByQuery(const BasicQuery&) {
    throw NotImplementedError("getAllByQuery");
}

int64_t CartRepositoryImpl::countRecords(const BasicQuery&) { throw NotImplementedError("countRecords"); }

void CartRepositoryImpl::add(const CartItem&) { throw NotImplementedError("add"); }

void CartRepositoryImpl::update(const CartItem& row) {
    // A null row is logged as "null" and not dereferenced.
    debugLog()->debug("update item: {}", row ? row->toString() : std::string("null"));
}

}  // namespace pos
