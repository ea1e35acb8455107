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

    // The keys (PeripheralService::linkKey) a save of `devices` leaves stored.
    static std::vector<std::string> linkKeysOf(const std::vector<PeripheralDto>& devices);
    // Whether the register is linked to exactly the devices of `linkKeys`,
    // and, for a setup, configured in `storeId`; WriteOutcomeUnknownException
    // when that cannot be read. What a kept save is settled by.
    bool devicesStored(const std::vector<std::string>& linkKeys);
    bool setupStored(int64_t storeId, const std::vector<std::string>& linkKeys);

private:
    void replaceLinks(const std::string& posId, const std::vector<PeripheralDto>& devices);
    bool linkedExactly(const std::string& posId, const std::vector<std::string>& linkKeys);
    std::optional<PosDto> storedSetup(int64_t storeId, const std::vector<std::string>& linkKeys);

    std::shared_ptr<PosService> registers_;
    std::shared_ptr<PeripheralService> peripherals_;
    std::shared_ptr<TransactionRunner> transactions_;
};

}  // namespace pos
