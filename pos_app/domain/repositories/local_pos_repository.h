#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/dtos/pos_dto.h"
#include "domain/repositories/not_found_pos_by_id.h"

namespace pos {

// The values a register update sets; each is written only when given.
struct PosUpdate {
    std::optional<int64_t> exchangeMoney{};
    std::optional<std::string> name{};
    std::optional<int64_t> storeId{};
    std::optional<std::string> storeOpeningDate{};  // "yyyy/MM/dd", as the opening page passes it
    std::optional<int64_t> userId{};
};

// The register row of this machine, keyed by its device id.
class LocalPosRepository {
public:
    virtual ~LocalPosRepository() = default;
    // Of several rows with the device id, always the same one: the lowest id.
    virtual std::optional<PosDto> getByDeviceId(const std::string& deviceId) = 0;
    // Holds a lock keyed by the device id until the running transaction ends,
    // so two starts of one machine cannot both find no row and insert one
    // each. StateError outside a transaction, where the lock would not last.
    virtual void lockDevice(const std::string& deviceId) = 0;
    // Holds a lock keyed by the store until the running transaction ends, so
    // two registers choosing the store at once cannot take the same number.
    // StateError outside a transaction.
    virtual void lockStore(int64_t storeId) = 0;
    // NotFoundPosById when the row is missing or cannot be read.
    virtual PosDto getById(const std::string& id) = 0;
    virtual std::vector<PosDto> getAll(int64_t storeId) = 0;
    // The stored register with the id the database gave it; StateError
    // "No element" when the insert met a conflict.
    virtual PosDto insertPos(const PosDto& pos) = 0;
    // Also marks the register configured. A malformed opening date fails with
    // RecordFormatError before anything is written.
    virtual void update(const std::string& id, const PosUpdate& values) = 0;
    // Clears the user, the change float and the opening date.
    virtual void clean(const std::string& id) = 0;
};

}  // namespace pos
