/*
 * Keeps held carts: insert stores one for a register, and it is found again by register, request
 * key or id until remove deletes it by id.
 */
#include "infrastructure/impl_repositories/local_reserved_repository_impl.h"

#include "domain/core/missing_register_id_error.h"
#include "infrastructure/impl_repositories/first_row.h"

namespace pos {

ReservedDto LocalReservedRepositoryImpl::insert(const ReservedDto& reserved) {
    // A cart held for no register could never be taken up again.
    if (reserved.posIdRM.value_or("").empty()) throw MissingRegisterIdError("holding a cart");
    return firstRow(dataSource_.insert({reserved}, true));
}

std::optional<ReservedDto> LocalReservedRepositoryImpl::get(const std::string& posId) {
    if (posId.empty()) return std::nullopt;  // no register holds no cart; "" is no uuid
    Query query(dataSource_.columns());
    query.require("pos_id").equals(posId);
    // Descending, so the newest cart wins: of carts 7 and 9 the register gets 9.
    query.orderBy("id", true);
    query.limit = 1;
    return firstRowOrNone(dataSource_.read(query));
}

std::optional<ReservedDto> LocalReservedRepositoryImpl::getByRequestKey(const std::string& key) {
    Query query(dataSource_.columns());
    query.require("request_key").equals(key);
    // Ascending, so if a key were stored twice, the earliest cart would answer.
    query.orderBy("id");
    return firstRowOrNone(dataSource_.read(query));
}

bool LocalReservedRepositoryImpl::exists(int64_t id) {
    Query query(dataSource_.columns());
    query.require("id").equals(id);
    return !dataSource_.read(query).empty();
}

void LocalReservedRepositoryImpl::remove(int64_t id) { dataSource_.remove(id, "id"); }

void LocalReservedRepositoryImpl::createDB() { dataSource_.create(); }

}  // namespace pos
