#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "domain/dtos/reserved_dto.h"

namespace pos {

// The headers of held carts (table `reserved`).
class LocalReservedRepository {
public:
    virtual ~LocalReservedRepository() = default;

    // The stored header with its new id; StateError("No element") when the
    // database stored nothing, MissingRegisterIdError (nothing stored) for a
    // cart without its register's id.
    virtual ReservedDto insert(const ReservedDto& reserved) = 0;
    // The register's newest held cart, none when it has none (or no id).
    virtual std::optional<ReservedDto> get(const std::string& posId) = 0;
    // The held cart stored with this key, or none.
    virtual std::optional<ReservedDto> getByRequestKey(const std::string& key) = 0;
    // Whether the held cart with this id is still stored.
    virtual bool exists(int64_t id) = 0;
    // Removes the held cart; its product and coupon rows go with it.
    virtual void remove(int64_t id) = 0;
    virtual void createDB() = 0;
};

}  // namespace pos
