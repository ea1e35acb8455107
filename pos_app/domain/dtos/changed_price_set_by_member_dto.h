/*
 * Holds one row of changed price data and offers it in two forms: columns() ties the members to
 * keys for the record code, and getRows() builds the JSON that a table displays.
 */
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "domain/core/record.h"

namespace pos {

// A demonstration row of the member dialog of changed prices; never stored.
struct ChangedPriceSetByMemberDto {
    int64_t id = 0;
    std::string product;
    int64_t discountAmount = 0;
    int64_t normalSellingPrice = 0;
    std::string salesPerson;
    std::string contractTime;  // a formatted date

    // Member pointers let the record code reach the fields without an instance. A new member has
    // to be added here to take part.
    static constexpr auto columns() {
        return std::tuple{field("id", &ChangedPriceSetByMemberDto::id),
                          field("contractTime", &ChangedPriceSetByMemberDto::contractTime),
                          field("discountAmount", &ChangedPriceSetByMemberDto::discountAmount),
                          field("normalSellingPrice", &ChangedPriceSetByMemberDto::normalSellingPrice),
                          field("product", &ChangedPriceSetByMemberDto::product),
                          field("salesPerson", &ChangedPriceSetByMemberDto::salesPerson)};
    }

    // The id is left out, so code that needs it must take it from the row itself.
    Json getRows() const {
        return Json{{"product", product},
                    {"discountAmount", discountAmount},
                    {"normalSellingPrice", normalSellingPrice},
                    {"salesPerson", salesPerson},
                    {"contractTime", contractTime}};
    }
};

}  // namespace pos
