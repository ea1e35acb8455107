#pragma once

#include <string>
#include <vector>

#include "application/outcome.h"
#include "domain/dtos/contract_product_dto.h"

namespace pos {

// The contract-price tab: the member's contract prices shown, newest first,
// and the read under way. A value; the prices compared by content.
struct ContractUnitPriceState {
    bool isLoading = false;
    bool isLoadMore = false;  // the read under way is a further page
    // How the last read ended: a failed one holds the catalog message.
    Outcome outcome;
    std::vector<ContractProductDto> contractUnitPrice;

    bool operator==(const ContractUnitPriceState& other) const;
    std::string toString() const;
};

}  // namespace pos
