#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "domain/core/record.h"
#include "domain/dtos/dto_codecs.h"
#include "domain/dtos/join_table_product_dto.h"
#include "domain/entities/cart_item_entity.h"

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

    // The line that holds a product row of the cart: its position, product and
    // quantity, the staff's discount in yen (0 without one; negative for a
    // raised price) and the row's new price where it has one.
    static ReservedProductLinkDto fromCartItem(const CartItemEntity& row, int64_t reservedId);
};

// A product line read from a row joined with the products and the header: the
// line's own id, position and quantity come from the "rpl." columns, and a
// line without a quantity holds one item.
struct JoinTableReservedProductLinkDto : ReservedProductLinkDto {
    // Holds one item until a quantity is given, so that the plain line's form
    // writes 1 for it too.
    JoinTableReservedProductLinkDto() { quantityRM = 1; }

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

    // The product read from the "p." columns of the same joined row, its
    // stock from "p.quantity" where the row has it; set by fromJoinedRow,
    // null for a line read by fromJson alone.
    std::shared_ptr<const JoinTableProductDto> productRM{};

    // The line and its product from one joined row.
    static JoinTableReservedProductLinkDto fromJoinedRow(const Json& row);
};

}  // namespace pos
