#pragma once

#include <cstdint>
#include <string>

#include "domain/core/json.h"
#include "domain/dtos/customer_dto.h"

namespace pos {

// A member as the one row of the order detail's member table: what the
// member record holds, absent texts empty, an absent rank 0, the member type
// and gender in their display forms.
struct CustomerTableData {
    int64_t idRM = -1;
    std::string name;
    std::string code;
    std::string nameKana;
    std::string fullAddress;
    std::string phone;
    std::string email;
    int64_t rank = 0;
    std::string memberType;
    std::string gender;

    static CustomerTableData fromDto(const CustomerDto& member);

    int64_t id() const { return idRM; }
    // code, name, detail [phone, email, gender], rank [member type, rank].
    Json getRows() const;

    bool operator==(const CustomerTableData&) const = default;
};

}  // namespace pos
