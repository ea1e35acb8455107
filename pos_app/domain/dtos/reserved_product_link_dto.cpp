/*
 * Converts held product lines in both directions: a cart row becomes a plain line to store, and a
 * joined database row becomes a line that carries its product.
 */
#include "domain/dtos/reserved_product_link_dto.h"

#include "domain/core/record_errors.h"
#include "domain/dtos/discount_dto.h"

namespace pos {

ReservedProductLinkDto ReservedProductLinkDto::fromCartItem(const CartItemEntity& row, int64_t reservedId) {
    ReservedProductLinkDto line;
    line.indexRM = row.id();
    line.reservedIdRM = reservedId;
    line.productIdRM = row.product()->id();
    line.quantityRM = row.quantity();
    line.discountValueRM = row.staffDiscount() ? row.staffDiscount()->yen() : 0;
    line.newPriceRM = row.newPrice();
    return line;
}

JoinTableReservedProductLinkDto JoinTableReservedProductLinkDto::fromJoinedRow(const Json& row) {
    auto line = fromJson<JoinTableReservedProductLinkDto>(row);
    auto product = fromJson<JoinTableProductDto>(row);
    // The plain "quantity" is the line's; the product's stock has its own name.
    if (const auto stock = row.find("p.quantity"); stock != row.end()) {
        // An explicit null clears the stock, while a row without the column keeps what fromJson
        // set. An integer 5 is taken; 5.0 is a float and throws.
        if (stock->is_null()) {
            product.quantityRM = std::nullopt;
        } else if (stock->is_number_integer()) {
            product.quantityRM = stock->get<int64_t>();
        } else {
            throw RecordTypeError("type error: p.quantity is not an integer");
        }
    }
    // The product becomes const here, so its stock has to be settled first.
    line.productRM = std::make_shared<const JoinTableProductDto>(std::move(product));
    return line;
}

}  // namespace pos
