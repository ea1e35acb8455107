/*
 * Rebuilds a stored sale's line made at a negotiated price as a cart row. It holds two products:
 * the negotiated one, handed to the base class, and the sale line's, which supplies the code and
 * the selling price.
 */
#include "domain/dtos/order_detail_strategy_cart_item_dto.h"

#include "domain/core/null_value_error.h"
#include "domain/dtos/detail_product_dto.h"

namespace pos {

OrderDetailStrategyCartItemDto::OrderDetailStrategyCartItemDto(
    std::shared_ptr<const StrategyProductDto> strategyProduct, std::shared_ptr<const ProductDto> product,
    std::string orderUuid, CartItemValues values)
    : StrategyCartItemDto(std::move(strategyProduct), std::move(product), std::move(values)) {
    // Assigned in the body because an inherited member cannot be named in this constructor's
    // initializer list.
    orderUuid_ = std::move(orderUuid);
}

int64_t OrderDetailStrategyCartItemDto::sellPrice() const {
    // Depends on the product's runtime type: anything but a rebuilt sale line, or no product at
    // all, throws instead of giving a price.
    if (auto detail = dynamic_cast<const DetailProductDto*>(productRM_.get())) return detail->sellPrice;
    throw UnsupportedError("unsupported: the row's product is not a stored sale line");
}

CartItem OrderDetailStrategyCartItemDto::copyWith(const CartItemCopy& changes) const {
    return std::make_shared<const OrderDetailStrategyCartItemDto>(strategyProduct_, productRM_, orderUuid_.value_or(""),
                                                                  valuesWith(changes));
}

Json OrderDetailStrategyCartItemDto::getRows() const {
    // The four money cells carry a marker text rather than amounts, so they must be replaced
    // before display.
    return Json{{"name", name()},
                {"code", productRM_->code()},
                {"price", "get_from_service"},
                {"tax", "get_from_service"},
                {"quantity", quantity()},
                {"discount", "get_from_service"},
                {"bill", "get_from_service"}};
}

}  // namespace pos
