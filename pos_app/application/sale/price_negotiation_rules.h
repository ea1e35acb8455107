#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/dtos/customer_dto.h"
#include "domain/dtos/product_dto.h"
#include "domain/dtos/rank_dto.h"
#include "domain/dtos/user_dto.h"

namespace pos {

// The three prices a negotiation is held against, whole yen.
struct ReferencePrices {
    int64_t priceForStrategic = 0;
    // The lowest price a seller without the licensed-seller right may agree.
    int64_t priceForCustomer = 0;
    // The normal selling price: the highest such a seller may agree.
    int64_t maxPrice = 0;

    bool operator==(const ReferencePrices&) const = default;
};

// The rules of a price negotiation, over values.
class PriceNegotiationRules {
public:
    // What confirming an entered price leads to.
    enum Check : int {
        confirmAbove = 0,  // a licensed seller above the normal price: asked first
        confirmBelow = 1,  // a licensed seller below the member's price: asked first
        save = 2,
        refused = 3,  // outside the range without the right; the field's message says why
    };

    // The member's rank: the first whose name is the member's rank number
    // written out (0 without one); none when no name matches.
    static std::optional<RankDto> memberRank(const std::vector<RankDto>& ranks, const CustomerDto& member);

    // `price` less `discountPercent` percent, the discounted price rounded
    // half away from zero. The rank table uses it too, so it never shows as
    // allowed a price that the check refuses (150 at 5 % is 143, not 142).
    static int64_t discountedPrice(int64_t price, std::optional<int64_t> discountPercent);

    // The product's price for one rank; 0 without a product or a price.
    static int64_t rankRowPrice(const ProductDto* product, const RankDto& rank);

    // All three are 0 without a product or a price; the member's price is 0
    // without a rank.
    static ReferencePrices referencePrices(const std::vector<RankDto>& ranks, const ProductDto* product,
                                           const CustomerDto& member);

    // The price typed on the keypad: "," removed, ASCII digits only, a whole
    // number of yen; anything else cannot be read (no floating point).
    static std::optional<int64_t> enteredPrice(const std::string& text);

    // The message under the price field while the price is typed; empty when
    // none. Without a user, or for a licensed seller, no range message.
    static std::string validationMessage(const std::string& text, const ReferencePrices& prices,
                                         const std::optional<UserDto>& user);

    // Confirming `text` (an unreadable text counts as 0).
    static Check handlePriceCheck(const std::string& text, int64_t maxPrice, int64_t priceForCustomer,
                                  const std::optional<UserDto>& user);
};

}  // namespace pos
