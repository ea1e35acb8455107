#pragma once

#include <cstdint>
#include <optional>

#include "domain/core/record.h"
#include "infrastructure/dtos/dto_codecs.h"

namespace pos {

// One product row of a held cart, a row of `reserved_product_link`.
struct ReservedProductLinkDto {
    std::optional<int64_t> idRM{};
    int64_t indexRM = 0;
    int64_t reservedIdRM = 0;
    int64_t productIdRM = 0;
    std::optional<int64_t> quantityRM{};
    std::optional<int64_t> discountValueRM{};  // the staff discount in yen; negative for a raised price
    std::optional<double> newPriceRM{};

    static constexpr auto columns() {
        return std::tuple{field("id", &ReservedProductLinkDto::idRM),
                          field("index", &ReservedProductLinkDto::indexRM),
                          field("reserved_id", &ReservedProductLinkDto::reservedIdRM),
                          field("product_id", &ReservedProductLinkDto::productIdRM),
                          field("quantity", &ReservedProductLinkDto::quantityRM),
                          field("discount_value", &ReservedProductLinkDto::discountValueRM),
                          field("new_price", &ReservedProductLinkDto::newPriceRM)};
    }

    int64_t id() const { return idRM.value_or(-1); }
};

// A product line read from a row joined with the products and the header: the
// line's own id, position and quantity come from the "rpl." columns, and a
// line without a quantity holds one item.
struct JoinTableReservedProductLinkDto : ReservedProductLinkDto {
    static constexpr auto columns() {
        return std::tuple{
            field("reserved_id", &JoinTableReservedProductLinkDto::reservedIdRM),
            field("product_id", &JoinTableReservedProductLinkDto::productIdRM),
            field("discount_value", &JoinTableReservedProductLinkDto::discountValueRM),
            field("new_price", &JoinTableReservedProductLinkDto::newPriceRM),
            field("rpl.index", &JoinTableReservedProductLinkDto::indexRM),
            field("rpl.id", &JoinTableReservedProductLinkDto::idRM),
            field("rpl.quantity", &JoinTableReservedProductLinkDto::quantityRM, AbsentWrittenAs<int64_t>{1, true})};
    }

    int64_t quantity() const { return quantityRM.value_or(1); }
};

}  // namespace pos
