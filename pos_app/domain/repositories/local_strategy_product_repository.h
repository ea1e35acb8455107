#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/dtos/contract_product_dto.h"
#include "domain/dtos/strategy_product_dto.h"

namespace pos {

// Prices negotiated for a member and a product; the newest one counts, and of
// two made at the same moment the one with the higher id.
class LocalStrategyProductRepository {
public:
    virtual ~LocalStrategyProductRepository() = default;
    // None when the member has no negotiated price for the product.
    virtual std::optional<StrategyProductDto> getLatestByProductCodeAndCustomerCode(const std::string& customerCode,
                                                                                    const std::string& productCode) = 0;
    // The newest price of each listed product that has one, by product code.
    virtual std::vector<StrategyProductDto> getListByCustomerCodeAndProductInListProductCode(
        const std::string& customerCode, const std::vector<std::string>& productCodes) = 0;
    // The stored record with the id the database gave it; StateError
    // "No element" when the insert met a conflict.
    virtual StrategyProductDto insert(const StrategyProductDto& price) = 0;
    // The price stored with this save's key, or none.
    virtual std::optional<StrategyProductDto> getByRequestKey(const std::string& key) = 0;
    // Counts one more sale at each price; answers copies with the raised counts.
    virtual std::vector<StrategyProductDto> updateIncreaseCount(const std::vector<StrategyProductDto>& prices) = 0;
    // A member's contract price list, newest first, 15 rows a page; the page
    // size is not consulted.
    virtual std::vector<ContractProductDto> getListStrategyProductByCustomerCode(const std::string& customerCode,
                                                                                 int pageSize, int offset) = 0;
};

}  // namespace pos
