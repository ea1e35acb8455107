/*
 * Rebuilds a line of a stored sale as a cart row that takes its selling price from the product.
 */
#include "domain/dtos/order_detail_cart_item_dto.h"

#include "domain/core/null_value_error.h"
#include "domain/dtos/detail_product_dto.h"

namespace pos {

OrderDetailCartItemDto::OrderDetailCartItemDto(std::shared_ptr<const ProductDto> product, std::string orderUuid,
                                               CartItemValues values)
    : CartItemDto(std::move(product), std::move(values)) {
    orderUuid_ = std::move(orderUuid);
}

int64_t OrderDetailCartItemDto::sellPrice() const {
    // The cast gives null for any other kind of product, and for a missing one, so both end in the
    // exception.
    if (auto detail = dynamic_cast<const DetailProductDto*>(productRM_.get())) return detail->sellPrice;
    throw UnsupportedError("unsupported: the row's product is not a stored sale line");
}

CartItem OrderDetailCartItemDto::copyWith(const CartItemCopy& changes) const {
    // The copy shares the same product object; an absent order uuid is passed on as empty text.
    return std::make_shared<const OrderDetailCartItemDto>(productRM_, orderUuid_.value_or(""), valuesWith(changes));
}

}  // namespace pos
