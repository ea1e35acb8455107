/*
 * Decides whether a typed price may stand for a product and a member. referencePrices builds the
 * bounds from the product's price and the discount of the member's rank; validationMessage holds
 * the text against them while it is typed, and handlePriceCheck does so when it is confirmed.
 * Apart from the message texts, the functions work on their arguments alone, so nothing is
 * remembered between calls.
 */
#include "application/sale/price_negotiation_rules.h"

#include <cmath>

#include "domain/utils/currency.h"
#include "generated/s.h"

namespace pos {
namespace {

bool isBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n\u3000") == std::string::npos; }

bool licensed(const std::optional<UserDto>& user) { return user && user->licencedSellerRM.value_or(false); }

}  // namespace

std::optional<RankDto> PriceNegotiationRules::memberRank(const std::vector<RankDto>& ranks, const CustomerDto& member) {
    // Compared as text, so rank 7 matches the name "7" but not "07".
    const std::string wanted = std::to_string(member.rankRM.value_or(0));
    for (const RankDto& rank : ranks) {
        if (rank.nameRM.value_or("") == wanted) return rank;
    }
    return std::nullopt;
}

int64_t PriceNegotiationRules::discountedPrice(int64_t price, std::optional<int64_t> discountPercent) {
    // 1010 at 15 percent: 15150 / 100 = 151.5, and 1010 - 151.5 = 858.5 rounds to 859. Only the
    // result is rounded, not the discount on its own.
    const double discount = static_cast<double>(price * discountPercent.value_or(0)) / 100.0;
    return static_cast<int64_t>(std::round(static_cast<double>(price) - discount));
}

int64_t PriceNegotiationRules::rankRowPrice(const ProductDto* product, const RankDto& rank) {
    if (!product || product->priceRM.value_or(0) == 0) return 0;
    return discountedPrice(*product->priceRM, rank.discountValueRM);
}

ReferencePrices PriceNegotiationRules::referencePrices(const std::vector<RankDto>& ranks, const ProductDto* product,
                                                       const CustomerDto& member) {
    if (!product || product->priceRM.value_or(0) == 0) return {};
    const int64_t price = *product->priceRM;
    ReferencePrices prices;
    prices.maxPrice = price;
    // Taken from the product unchanged; neither check below compares with it.
    prices.priceForStrategic = product->maxDiscountRM.value_or(0);
    if (const auto rank = memberRank(ranks, member))
        prices.priceForCustomer = discountedPrice(price, rank->discountValueRM);
    return prices;
}

std::optional<int64_t> PriceNegotiationRules::enteredPrice(const std::string& text) { return readAmount(text); }

std::string PriceNegotiationRules::validationMessage(const std::string& text, const ReferencePrices& prices,
                                                     const std::optional<UserDto>& user) {
    const S& s = S::current();
    if (isBlank(text)) return s.err_com_001();
    const std::optional<int64_t> price = enteredPrice(text);
    if (!price) return s.err_com_001();
    // Unreadable text has been answered above, so even a licensed seller gets a message for it.
    if (!user || licensed(user)) return {};
    if (*price > prices.maxPrice) return s.error_pos_022();
    if (*price < prices.priceForCustomer) return s.error_pos_023();
    return {};
}

PriceNegotiationRules::Check PriceNegotiationRules::handlePriceCheck(const std::string& text, int64_t maxPrice,
                                                                     int64_t priceForCustomer,
                                                                     const std::optional<UserDto>& user) {
    const int64_t price = enteredPrice(text).value_or(0);
    const bool right = licensed(user);
    // The bounds themselves are allowed: with 900 and 1000, both ends give save, while 899 gives
    // confirmBelow with the right and refused without it.
    if (price > maxPrice) return right ? confirmAbove : refused;
    if (price < priceForCustomer) return right ? confirmBelow : refused;
    return save;
}

}  // namespace pos
