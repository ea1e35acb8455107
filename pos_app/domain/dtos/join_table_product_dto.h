#pragma once

#include "domain/dtos/product_dto.h"

namespace pos {

// A product read back with a held cart's line, from the join with `products`
// aliased p: id, code and tax percentage come from the "p." columns.
class JoinTableProductDto : public ProductDto {
public:
    std::optional<int64_t> joinIdRM;
    std::optional<std::string> joinCodeRM;
    std::optional<int64_t> joinTaxPercentageRM;

    int64_t id() const override { return joinIdRM.value_or(-1); }
    std::string code() const override { return joinCodeRM.value_or(""); }
    int64_t taxPercentage() const override { return joinTaxPercentageRM.value_or(0); }

    static constexpr auto columns() {
        return std::tuple_cat(std::tuple{field("p_id", &ProductDto::pId)}, namesAndStock(), restOfColumns(),
                              std::tuple{field("p.id", &JoinTableProductDto::joinIdRM),
                                         field("p.tax_percentage", &JoinTableProductDto::joinTaxPercentageRM),
                                         field("p.code", &JoinTableProductDto::joinCodeRM)});
    }
};

}  // namespace pos
