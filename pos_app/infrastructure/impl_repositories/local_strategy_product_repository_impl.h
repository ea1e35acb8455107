/*
 * Declares the store of customer-specific product prices, which holds one data source built on the
 * given connection. Price lookups answer a missing row with nullopt or a shorter list, whereas
 * insert throws when no stored row comes back.
 */
#pragma once

#include "domain/repositories/local_strategy_product_repository.h"
#include "infrastructure/data_sources/local_data_sources.h"

namespace pos {

class LocalStrategyProductRepositoryImpl : public LocalStrategyProductRepository {
public:
    explicit LocalStrategyProductRepositoryImpl(const ConnectionSource& connection) : prices_(connection) {}

    std::optional<StrategyProductDto> getLatestByProductCodeAndCustomerCode(const std::string& customerCode,
                                                                            const std::string& productCode) override;
    // Products without a price for this customer are absent from the result, so match the rows by
    // product code and not by position.
    std::vector<StrategyProductDto> getListByCustomerCodeAndProductInListProductCode(
        const std::string& customerCode, const std::vector<std::string>& productCodes) override;
    StrategyProductDto insert(const StrategyProductDto& price) override;
    std::optional<StrategyProductDto> getByRequestKey(const std::string& key) override;
    std::vector<StrategyProductDto> updateIncreaseCount(const std::vector<StrategyProductDto>& prices) override;
    std::vector<ContractProductDto> getListStrategyProductByCustomerCode(const std::string& customerCode, int pageSize,
                                                                         int offset) override;

private:
    // Besides reading and inserting price records, this lends its connection access to the
    // statements that yield no price record.
    LocalStrategyProductsDataSource prices_;
};

}  // namespace pos
