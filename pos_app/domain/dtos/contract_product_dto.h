#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "domain/core/record.h"

namespace pos {

class StrategyProductDto;

// A negotiated price as a member's contract price list shows it.
struct ContractProductDto {
    DateTime createdTimeRM;
    int64_t newPriceRM = 0;
    std::string productCodeRM;
    std::string customerCodeRM;
    std::string nameFullSize14RM;

    const DateTime& createdTime() const { return createdTimeRM; }
    int64_t newPrice() const { return newPriceRM; }
    const std::string& productCode() const { return productCodeRM; }
    const std::string& customerCode() const { return customerCodeRM; }
    const std::string& nameFullSize14() const { return nameFullSize14RM; }

    // A price negotiated on screen joins the list with its own creation time,
    // or `now` when it has none.
    static ContractProductDto fromNegotiated(const StrategyProductDto& price, std::string productShortName,
                                             const DateTime& now);

    static constexpr auto columns() {
        return std::tuple{field("created_time", &ContractProductDto::createdTimeRM),
                          field("new_price", &ContractProductDto::newPriceRM),
                          field("product_code", &ContractProductDto::productCodeRM),
                          field("customer_code", &ContractProductDto::customerCodeRM),
                          field("name_full_size_14", &ContractProductDto::nameFullSize14RM)};
    }
};

}  // namespace pos
