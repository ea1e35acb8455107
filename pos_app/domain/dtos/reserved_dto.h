#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "domain/core/record.h"

namespace pos {

// The header of a held cart, a row of `reserved`.
struct ReservedDto {
    std::optional<int64_t> idRM{};
    std::optional<int64_t> customerIdRM{};
    std::optional<int64_t> cashierIdRM{};
    std::optional<std::string> posIdRM{};
    // Chosen before the hold is sent, so a lost answer can be looked up.
    std::optional<std::string> requestKeyRM{};

    static constexpr auto columns() {
        return std::tuple{field("id", &ReservedDto::idRM), field("customer_id", &ReservedDto::customerIdRM),
                          field("cashier_id", &ReservedDto::cashierIdRM), field("pos_id", &ReservedDto::posIdRM),
                          field("request_key", &ReservedDto::requestKeyRM)};
    }

    int64_t id() const { return idRM.value_or(-1); }
};

// The header read from a row joined with its lines, where the header's id is
// the column "r.id".
struct JoinTableReservedDto : ReservedDto {
    static constexpr auto columns() {
        return std::tuple{field("customer_id", &JoinTableReservedDto::customerIdRM),
                          field("cashier_id", &JoinTableReservedDto::cashierIdRM),
                          field("pos_id", &JoinTableReservedDto::posIdRM), field("r.id", &JoinTableReservedDto::idRM)};
    }
};

}  // namespace pos
