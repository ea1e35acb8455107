#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "domain/dtos/pos_dto.h"
#include "domain/repositories/local_pos_repository.h"
#include "domain/repositories/transaction_runner.h"
#include "platform/device_info.h"

namespace pos {

// This machine's register row, found by the device id at every call: the
// database row is the only record of the register's identity and session.
class PosService {
public:
    PosService(std::shared_ptr<LocalPosRepository> registers, std::shared_ptr<DeviceInfo> device,
               std::shared_ptr<TransactionRunner> transactions)
        : registers_(std::move(registers)), device_(std::move(device)), transactions_(std::move(transactions)) {}

    // The values of a session write; each is written only when given.
    struct UserInfo {
        std::optional<int64_t> exchangeMoney{};
        std::optional<std::string> storeOpeningDate{};  // "yyyy/MM/dd"
        std::optional<int64_t> userId{};
    };

    std::optional<PosDto> getCurrent();
    // The row, or StateError("No element") when the machine has none.
    PosDto requireCurrent();
    bool isConfigured();
    // A staff user, a change float and a business date are all recorded.
    bool inSession();
    static bool inSession(const PosDto& pos);

    // The first start inserts an unconfigured row with an empty name; any
    // later start answers none and writes nothing. Two starts at once still
    // make one row.
    std::optional<PosDto> createIfNotExist();
    // Marks the register configured and writes the values given. False when
    // the machine has no row: nothing was written.
    bool addUserInfo(const UserInfo& values);
    // Clears the user, the change float and the business date.
    void endSession();
    // The names of the store's registers, an absent name as empty text.
    std::vector<std::string> getAllPosNo(int64_t storeId);
    // Setup: renames the row and moves it to the store, keeping its id, or
    // inserts it configured on a machine that has none.
    PosDto configPos(const std::string& name, int64_t storeId);

private:
    PosDto newRow(std::string name, std::optional<int64_t> storeId, bool configured) const;

    std::shared_ptr<LocalPosRepository> registers_;
    std::shared_ptr<DeviceInfo> device_;
    std::shared_ptr<TransactionRunner> transactions_;
};

}  // namespace pos
