#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "domain/core/record.h"

namespace pos {

// A demonstration row of the member dialog of contract prices; never stored.
// The member's rank (a report rank: "A" to "E", "normal", "strategic") joins
// this row, between "product" and "salesPerson", once the rank type is shared.
struct ContractPriceSetByMemberDto {
    int64_t id = 0;
    std::string memberName;
    std::string product;
    int64_t contractPrice = 0;
    int64_t normalSellingPrice = 0;
    std::string salesPerson;
    std::string contractTime;  // a formatted date

    static constexpr auto columns() {
        return std::tuple{field("id", &ContractPriceSetByMemberDto::id),
                          field("contractPrice", &ContractPriceSetByMemberDto::contractPrice),
                          field("contractTime", &ContractPriceSetByMemberDto::contractTime),
                          field("memberName", &ContractPriceSetByMemberDto::memberName),
                          field("normalSellingPrice", &ContractPriceSetByMemberDto::normalSellingPrice),
                          field("product", &ContractPriceSetByMemberDto::product),
                          field("salesPerson", &ContractPriceSetByMemberDto::salesPerson)};
    }

    Json getRows() const {
        return Json{{"memberName", memberName},
                    {"product", product},
                    {"contractPrice", contractPrice},
                    {"normalSellingPrice", normalSellingPrice},
                    {"salesPerson", salesPerson},
                    {"contractTime", contractTime}};
    }
};

}  // namespace pos
