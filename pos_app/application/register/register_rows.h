#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "domain/dtos/pos_dto.h"
#include "domain/dtos/store_dto.h"
#include "domain/repositories/local_pos_repository.h"
#include "domain/repositories/local_store_info_repository.h"
#include "platform/device_info.h"

namespace pos {

// This machine's register row and the store rows a sale names, read once and
// kept until they change: the register writes its row only through
// PosService (setup, the opening and closing of its day, the login), which
// drops the kept copies after every write. A sale that fails drops them too,
// so a row that changed under it is read again.
class RegisterRows {
public:
    RegisterRows(std::shared_ptr<LocalPosRepository> registers, std::shared_ptr<LocalStoreInfoRepository> stores,
                 std::shared_ptr<DeviceInfo> device)
        : registers_(std::move(registers)), stores_(std::move(stores)), device_(std::move(device)) {}

    // None when the machine has no register row (not kept: the next call looks again).
    std::optional<PosDto> current();
    // The row as a read of PosService's own just found it, so that the next
    // caller need not read it again.
    void keep(const PosDto& row);
    // None when no store has the id (not kept).
    std::optional<StoreDto> store(int64_t id);
    void forget();

private:
    std::shared_ptr<LocalPosRepository> registers_;
    std::shared_ptr<LocalStoreInfoRepository> stores_;
    std::shared_ptr<DeviceInfo> device_;
    std::mutex mutex_;
    std::optional<PosDto> register_;
    std::map<int64_t, StoreDto> storesKept_;
};

}  // namespace pos
