#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "application/outcome.h"
#include "domain/dtos/product_dto.h"
#include "domain/dtos/rank_dto.h"
#include "domain/dtos/store_dto.h"
#include "domain/dtos/user_dto.h"

namespace pos {

// Who negotiates, read when the form opens; what could not be read stays absent.
struct NegotiationSeller {
    std::optional<UserDto> user;
    std::optional<StoreDto> store;
};

// How the read of the seller ended, if it has.
enum class SellerRead { notRead, loaded, failed };

// The price negotiation form: the seller, the ranks, the product negotiated and its
// reference prices, and how the save went. A value; the product compared by
// identity, the ranks by content.
struct PriceNegotiationState {
    int64_t priceForStrategic = 0;
    int64_t priceForCustomer = 0;
    int64_t maxPrice = 0;
    std::vector<RankDto> allRanks;
    bool isLoading = false;              // the ranks are being read
    bool isLoadingUpdatePrice = false;   // a negotiated price is being stored
    Outcome ranksOutcome;                // how the read of the ranks ended
    Outcome saveOutcome;                 // how the last save ended
    bool success = false;                // the last save stored the price
    bool isSetFocus = false;             // a scanned code waits for the product search
    std::optional<std::string> barCode;  // that code
    std::shared_ptr<const ProductDto> selectedProduct;
    SellerRead sellerRead = SellerRead::notRead;
    // Once loaded; compared by identity, as the product. Without one nothing is stored.
    std::shared_ptr<const NegotiationSeller> seller;
    Outcome sellerOutcome;  // how the read of the seller ended, failed as a whole or not

    bool operator==(const PriceNegotiationState& other) const;
    // "PriceNegotiationState(priceForStrategic: ..., ...)" for the debug log and test failures.
    std::string toString() const;
};

}  // namespace pos
