#pragma once

#include "domain/dtos/product_dto.h"

namespace pos {

// A product rebuilt from a stored sale line: it answers the line's product
// price (its own `price`) and keeps the line's selling price.
class DetailProductDto : public ProductDto {
public:
    int64_t sellPrice = 0;
    int64_t ownPrice = 0;

    struct Values {
        std::optional<std::string> code = std::nullopt;
        int64_t id = -1;
        std::optional<bool> isPharmacy = std::nullopt;
        std::optional<std::string> name14 = std::nullopt;
        std::optional<std::string> name25 = std::nullopt;
        int64_t price = -1;
        std::optional<int64_t> quantity = std::nullopt;
        int64_t sellPrice = 0;
        int64_t taxPercentage = 0;
    };

    DetailProductDto() = default;
    explicit DetailProductDto(const Values& values) : sellPrice(values.sellPrice), ownPrice(values.price) {
        codeRM = values.code;
        idRM = values.id;
        isPharmacyRM = values.isPharmacy;
        name14RM = values.name14;
        name25RM = values.name25;
        quantityRM = values.quantity;
        taxPercentageRM = values.taxPercentage;
    }

    int64_t price() const override { return ownPrice; }
};

}  // namespace pos
