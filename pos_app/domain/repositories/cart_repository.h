#pragma once

#include "domain/core/basic_query.h"
#include "domain/entities/cart_item_entity.h"
#include "domain/repositories/table_handler_mixin.h"

namespace pos {

// The row handler of the checkout page's cart table. The cart lives in the
// page's state, so the table never asks this for rows.
class CartRepository : public TableHandlerMixin<CartItem, BasicQuery> {};

}  // namespace pos
