/*
 * Turns a negotiated price into a row of the contract price list, taking the product's short name
 * from the caller.
 */
#include "domain/dtos/contract_product_dto.h"

#include "domain/dtos/strategy_product_dto.h"

namespace pos {

ContractProductDto ContractProductDto::fromNegotiated(const StrategyProductDto& price, std::string productShortName,
                                                      const DateTime& now) {
    // A creation time already on the price wins over the caller's clock. These initialisers must
    // keep the struct's member order.
    return ContractProductDto{.createdTimeRM = price.createdTime().value_or(now),
                              .newPriceRM = price.newPrice(),
                              .productCodeRM = price.productCode(),
                              .customerCodeRM = price.customerCode(),
                              .nameFullSize14RM = std::move(productShortName)};
}

}  // namespace pos
