/*
 * Creates and copies strategy price rows, and prints them for logs; copies leave the original
 * untouched.
 */
#include "infrastructure/dtos/strategy_product_dto.h"

namespace pos {

StrategyProductDto StrategyProductDto::create(Parts parts, const DateTime& now) {
    StrategyProductDto price;
    price.productCodeRM = std::move(parts.productCodeRM);
    price.createdStrategyUserCodeRM = std::move(parts.createdStrategyUserCodeRM);
    price.newPriceRM = parts.newPriceRM;
    price.customerCodeRM = std::move(parts.customerCodeRM);
    price.createdStrategyStoreCodeRM = std::move(parts.createdStrategyStoreCodeRM);
    // An explicit creation time wins; otherwise the caller's now is used, so this code reads no
    // clock itself.
    price.createdTimeRM = parts.createdTimeRM.value_or(now);
    price.uuidRM = std::move(parts.uuidRM);
    price.countRM = parts.countRM;
    price.storeIdRM = parts.storeIdRM;
    return price;
}

// An absent argument means "keep the current value", so copyWith(5, std::nullopt) changes only the
// count. It also means a store id can be replaced here but not cleared.
StrategyProductDto StrategyProductDto::copyWith(std::optional<int64_t> count, std::optional<int64_t> storeId) const {
    StrategyProductDto copy = *this;
    if (count) copy.countRM = *count;
    if (storeId) copy.storeIdRM = storeId;
    return copy;
}

std::string StrategyProductDto::toString() const {
    return "StrategyProductDto{productCode: " + productCodeRM + ", customerCode: " + customerCodeRM +
           ", newPrice: " + std::to_string(newPriceRM) + ", count: " + std::to_string(countRM) + "}";
}

}  // namespace pos
