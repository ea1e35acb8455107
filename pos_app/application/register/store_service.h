#pragma once

#include <cstdint>
#include <memory>

#include "application/register/pos_service.h"
#include "domain/dtos/store_dto.h"
#include "domain/repositories/local_store_info_repository.h"

namespace pos {

// The store this register belongs to.
class StoreService {
public:
    StoreService(std::shared_ptr<LocalStoreInfoRepository> stores, std::shared_ptr<PosService> registers)
        : stores_(std::move(stores)), registers_(std::move(registers)) {}

    // The register's store; StateError("No element") without a register row,
    // and also for a register without a store.
    StoreDto getCurrent();
    // The id of the register's store, from the register's kept row: the
    // store's own row is not read. StateError("No element") as getCurrent.
    int64_t currentId();
    // StateError("No element") when no store has the id.
    StoreDto getCurrentById(int64_t id) { return stores_->getCurrentById(id); }

private:
    std::shared_ptr<LocalStoreInfoRepository> stores_;
    std::shared_ptr<PosService> registers_;
};

}  // namespace pos
