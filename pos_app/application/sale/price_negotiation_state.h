#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "domain/dtos/product_dto.h"
#include "domain/dtos/rank_dto.h"

namespace pos {

// The price negotiation form: the ranks, the product negotiated and its
// reference prices, and how the save went. A value; the product compared by
// identity, the ranks by content.
struct PriceNegotiationState {
    int64_t priceForStrategic = 0;
    int64_t priceForCustomer = 0;
    int64_t maxPrice = 0;
    std::vector<RankDto> allRanks;
    bool isLoading = false;             // the ranks are being read
    bool isLoadingUpdatePrice = false;  // a negotiated price is being stored
    std::optional<std::string> error;   // the ranks could not be read
    std::optional<std::string> errorUpdatePrice;
    bool success = false;                // the last save stored the price
    bool isSetFocus = false;             // a scanned code waits for the product search
    std::optional<std::string> barCode;  // that code
    std::shared_ptr<const ProductDto> selectedProduct;

    bool operator==(const PriceNegotiationState& other) const;
    // "PriceNegotiationState(priceForStrategic: ..., ...)" for the debug log and test failures.
    std::string toString() const;
};

}  // namespace pos
