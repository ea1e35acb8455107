/*
 * Holds one row of contract price data for a member and a product. The same members serve two
 * outputs: columns() gives the record code their keys and member pointers, while getRows() builds
 * the JSON for display, with the rank already turned into text.
 */
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "domain/core/record.h"
#include "domain/dtos/rank.h"

namespace pos {

// A demonstration row of the member dialog of contract prices; never stored.
struct ContractPriceSetByMemberDto {
    int64_t id = 0;
    std::string memberName;
    // The initialiser gives a default-built row a definite rank; without it the value would be
    // indeterminate.
    Rank rank = Rank::A;
    std::string product;
    int64_t contractPrice = 0;
    int64_t normalSellingPrice = 0;
    std::string salesPerson;
    std::string contractTime;  // a formatted date

    // The rank is listed as the enum itself, so its conversion is left to the record code, unlike
    // in getRows().
    static constexpr auto columns() {
        return std::tuple{field("id", &ContractPriceSetByMemberDto::id),
                          field("contractPrice", &ContractPriceSetByMemberDto::contractPrice),
                          field("contractTime", &ContractPriceSetByMemberDto::contractTime),
                          field("memberName", &ContractPriceSetByMemberDto::memberName),
                          field("normalSellingPrice", &ContractPriceSetByMemberDto::normalSellingPrice),
                          field("product", &ContractPriceSetByMemberDto::product),
                          field("rank", &ContractPriceSetByMemberDto::rank),
                          field("salesPerson", &ContractPriceSetByMemberDto::salesPerson)};
    }

    // The keys match those of columns() except for the id, which is not part of the displayed row.
    Json getRows() const {
        // A plain cell shows the rank value's text form.
        return Json{{"memberName", memberName},
                    {"rank", enumToString(rank)},
                    {"product", product},
                    {"contractPrice", contractPrice},
                    {"normalSellingPrice", normalSellingPrice},
                    {"salesPerson", salesPerson},
                    {"contractTime", contractTime}};
    }
};

}  // namespace pos
