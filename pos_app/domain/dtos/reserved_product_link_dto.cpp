#include "domain/dtos/reserved_product_link_dto.h"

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
    line.productRM = std::make_shared<const JoinTableProductDto>(fromJson<JoinTableProductDto>(row));
    return line;
}

}  // namespace pos
