/*
 * Creates negotiated prices and copies them with a changed count or store.
 */
#include "domain/dtos/strategy_product_dto.h"

namespace pos {

// The request key is not among the values and stays unset in a new price.
StrategyProductDto StrategyProductDto::create(Values values, const DateTime& now) {
    StrategyProductDto price;
    price.productCodeRM = std::move(values.productCodeRM);
    price.createdStrategyUserCodeRM = std::move(values.createdStrategyUserCodeRM);
    price.newPriceRM = values.newPriceRM;
    price.customerCodeRM = std::move(values.customerCodeRM);
    price.createdStrategyStoreCodeRM = std::move(values.createdStrategyStoreCodeRM);
    // A given creation time wins over now.
    price.createdTimeRM = values.createdTimeRM.value_or(now);
    price.uuidRM = std::move(values.uuidRM);
    price.countRM = values.countRM;
    price.storeIdRM = values.storeIdRM;
    return price;
}

// No value means keep, so a count of 0 replaces the old one, but a store id cannot be cleared this
// way. The request key is carried over with the rest of the record.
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
