#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "domain/dtos/pos_dto.h"
#include "domain/repositories/local_pos_repository.h"
#include "platform/device_info.h"

namespace pos {

// This machine's register row, read once and kept until it changes: the
// register writes its row only through PosService (setup, the opening and
// closing of its day, the login), which drops the kept copy after every
// write. A sale that fails drops it too, so a row that changed under it is
// read again. The store's row is not kept: the store server changes it, and
// nothing here would know.
class RegisterRows {
public:
    RegisterRows(std::shared_ptr<LocalPosRepository> registers, std::shared_ptr<DeviceInfo> device)
        : registers_(std::move(registers)), device_(std::move(device)) {}

    // None when the machine has no register row (not kept: the next call looks again).
    std::optional<PosDto> current();
    // The row as a read of PosService's own just found it, so that the next
    // caller need not read it again.
    void keep(const PosDto& row);
    void forget();

private:
    std::shared_ptr<LocalPosRepository> registers_;
    std::shared_ptr<DeviceInfo> device_;
    std::mutex mutex_;
    std::optional<PosDto> register_;
};

}  // namespace pos
