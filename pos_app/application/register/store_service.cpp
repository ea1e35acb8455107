/*
 * Finds the register's store through the register row: the full store row by id, or the id alone.
 */
#include "application/register/store_service.h"

#include "domain/core/state_error.h"

namespace pos {

StoreDto StoreService::getCurrent() { return getCurrentById(registers_->requireCurrent().storeIdRM.value_or(-1)); }

int64_t StoreService::currentId() {
    const auto id = registers_->requireCurrent().storeIdRM;
    if (!id) throw StateError("No element");
    return *id;
}

}  // namespace pos
