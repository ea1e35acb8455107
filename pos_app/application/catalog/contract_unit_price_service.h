#pragma once

#include <memory>
#include <string>
#include <vector>

#include "domain/dtos/contract_product_dto.h"
#include "domain/repositories/local_strategy_product_repository.h"

namespace pos {

// A member's contract prices: the newest negotiated price of each product.
class ContractUnitPriceService {
public:
    static constexpr int kPageSize = 15;

    explicit ContractUnitPriceService(std::shared_ptr<LocalStrategyProductRepository> prices)
        : prices_(std::move(prices)) {}

    // At most 15 from row `offset` on, newest first; the screen passes the
    // number of rows it already shows.
    std::vector<ContractProductDto> getListStrategyProductByCustomerCode(const std::string& customerCode, int offset) {
        return prices_->getListStrategyProductByCustomerCode(customerCode, kPageSize, offset);
    }

private:
    std::shared_ptr<LocalStrategyProductRepository> prices_;
};

}  // namespace pos
