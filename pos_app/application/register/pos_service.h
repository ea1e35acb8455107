#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "application/register/register_rows.h"
#include "domain/dtos/pos_dto.h"
#include "domain/repositories/local_pos_repository.h"
#include "domain/repositories/transaction_runner.h"
#include "platform/device_info.h"

namespace pos {

// The register number chosen for a store is held by another of its registers.
class PosNumberTakenError : public std::runtime_error {
public:
    explicit PosNumberTakenError(const std::string& number)
        : std::runtime_error("register number " + number + " is held by another register of the store") {}
};

// This machine's register row, found by the device id: the database row is
// the only record of the register's identity and session. Every write of the
// row goes through here, so with `kept` the row is read once and kept until
// the next write; the writes themselves read it afresh under their locks.
class PosService {
public:
    // `kept`: the copies of the row that others keep, dropped after each write.
    PosService(std::shared_ptr<LocalPosRepository> registers, std::shared_ptr<DeviceInfo> device,
               std::shared_ptr<TransactionRunner> transactions, std::shared_ptr<RegisterRows> kept = nullptr)
        : registers_(std::move(registers)),
          device_(std::move(device)),
          transactions_(std::move(transactions)),
          kept_(std::move(kept)) {}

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
    // The number this register has in the store: its own when it already
    // belongs there, else the next after the other registers' numbers.
    std::string nextPosNo(int64_t storeId);
    // Setup: renames the row and moves it to the store, keeping its id, or
    // inserts it configured on a machine that has none. Runs under the
    // store's lock; PosNumberTakenError, writing nothing, when another
    // register of the store holds the name.
    PosDto configPos(const std::string& name, int64_t storeId);
    // Setup with the number taken under the store's lock: a register that
    // stays in its store keeps its number; else `wanted` when given (refused
    // as above when held), else the next free number of the store.
    PosDto configPosInStore(int64_t storeId, const std::optional<std::string>& wanted);
    // Inside a transaction: this machine's row as stored, read under the
    // device's lock, so a setup still being ended by a lost session is waited for.
    std::optional<PosDto> lockedCurrent();

private:
    PosDto newRow(std::string name, std::optional<int64_t> storeId, bool configured) const;
    // The names of the store's registers other than this machine's row.
    std::vector<std::string> otherNames(int64_t storeId, const std::optional<PosDto>& own);
    PosDto writeSetup(const std::optional<PosDto>& row, const std::string& name, int64_t storeId);
    // The setup's one transaction under the device's and the store's locks:
    // the name `nameFor` chooses from the row as stored is written.
    PosDto setupUnderLocks(int64_t storeId,
                           const std::function<std::string(const std::optional<PosDto>& row)>& nameFor);
    // Runs a write of the row and drops the kept copies, whether it was stored or not.
    template <typename Write>
    auto writing(Write&& write) -> decltype(write());

    std::shared_ptr<LocalPosRepository> registers_;
    std::shared_ptr<DeviceInfo> device_;
    std::shared_ptr<TransactionRunner> transactions_;
    std::shared_ptr<RegisterRows> kept_;
};

}  // namespace pos
