#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "application/printing/peripheral_service.h"
#include "application/register/pos_service.h"
#include "domain/dtos/peripheral_dto.h"
#include "domain/dtos/pos_dto.h"
#include "domain/repositories/transaction_runner.h"

namespace pos {

// The saves of the register's setup and of its peripheral settings, each all
// or nothing: a failure at any step leaves the register's row and its device
// links as they were.
class RegisterSetupService {
public:
    RegisterSetupService(std::shared_ptr<PosService> registers, std::shared_ptr<PeripheralService> peripherals,
                         std::shared_ptr<TransactionRunner> transactions)
        : registers_(std::move(registers)),
          peripherals_(std::move(peripherals)),
          transactions_(std::move(transactions)) {}

    // Moves the register to the store with its number (taken as
    // PosService::configPosInStore does, so PosNumberTakenError when `posNo`
    // is held by another register) and links exactly `devices` to it.
    // A lost answer is settled by what the save was to leave stored: the
    // row configured in the store with exactly these devices, read under the
    // device's lock; not so, DatabaseConnectionLostError (nothing stored);
    // unreadable, WriteOutcomeUnknownException.
    PosDto saveSetup(int64_t storeId, const std::optional<std::string>& posNo,
                     const std::vector<PeripheralDto>& devices);
    // Links exactly `devices` to the register; StateError("No element") when
    // the machine has no register row. The save is known by what it leaves
    // stored: links already exactly these store nothing, and a lost answer is
    // settled by reading the links (DatabaseConnectionLostError when they are
    // not these, WriteOutcomeUnknownException when they cannot be read).
    void saveDevices(const std::vector<PeripheralDto>& devices);

private:
    void replaceLinks(const std::string& posId, const std::vector<PeripheralDto>& devices);
    std::optional<PosDto> storedSetup(int64_t storeId, const std::vector<PeripheralDto>& devices);

    std::shared_ptr<PosService> registers_;
    std::shared_ptr<PeripheralService> peripherals_;
    std::shared_ptr<TransactionRunner> transactions_;
};

}  // namespace pos
