/*
 * Answers a row's position, or throws NullValueError so that no made-up position reaches callers.
 */
#include "domain/entities/cart_item_entity.h"

#include "domain/core/null_value_error.h"

namespace pos {

int64_t CartItemEntity::id() const {
    const auto& value = idRM();
    if (!value) throw NullValueError("null value: the cart row has no id; renumber the cart first");
    return *value;
}

}  // namespace pos
