/*
 * Compares two states of the negotiation form and writes one out as a single line of text. Both
 * functions go through the fields by hand, so a field added to the struct has to be added to each
 * of them, or the comparison misses a change in it and the text does not show it. The helpers in
 * front of them turn outcomes, optional text and the seller read into words.
 */
#include "application/sale/price_negotiation_state.h"

#include <sstream>

namespace pos {
namespace {

// Order counts: the same ranks in another order are different. The size check comes first because
// the loop indexes both lists by the length of the first.
bool sameRanks(const std::vector<RankDto>& a, const std::vector<RankDto>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].idRM != b[i].idRM || a[i].discountValueRM != b[i].discountValueRM || a[i].keyRM != b[i].keyRM ||
            a[i].nameRM != b[i].nameRM) {
            return false;
        }
    }
    return true;
}

std::string optionalText(const std::optional<std::string>& value) { return value ? *value : "null"; }

// The serial goes in front, so two outcomes with the same result can still be told apart, as in "3
// ok" and "4 ok".
std::string outcomeText(const Outcome& outcome) {
    return std::to_string(outcome.serial) + " " + (outcome.failed() ? outcome.failure : "ok");
}

const char* sellerReadText(SellerRead read) {
    switch (read) {
        case SellerRead::loaded:
            return "loaded";
        case SellerRead::failed:
            return "failed";
        // Shares the return after the switch, which also serves a value outside the enumerators.
        case SellerRead::notRead:
            break;
    }
    return "notRead";
}

}  // namespace

bool PriceNegotiationState::operator==(const PriceNegotiationState& other) const {
    return priceForStrategic == other.priceForStrategic && priceForCustomer == other.priceForCustomer &&
           maxPrice == other.maxPrice && sameRanks(allRanks, other.allRanks) && isLoading == other.isLoading &&
           isLoadingUpdatePrice == other.isLoadingUpdatePrice && ranksOutcome == other.ranksOutcome &&
           saveOutcome == other.saveOutcome && success == other.success && isSetFocus == other.isSetFocus &&
           barCode == other.barCode && selectedProduct == other.selectedProduct && sellerRead == other.sellerRead &&
           seller == other.seller && sellerOutcome == other.sellerOutcome;
}

// Flags print as 0 or 1. The seller prints as null while no seller object is set, and as none when
// there is one without a user.
std::string PriceNegotiationState::toString() const {
    std::ostringstream out;
    out << "PriceNegotiationState(priceForStrategic: " << priceForStrategic
        << ", priceForCustomer: " << priceForCustomer << ", maxPrice: " << maxPrice << ", allRanks: [";
    for (size_t i = 0; i < allRanks.size(); ++i) out << (i ? ", " : "") << allRanks[i].nameRM.value_or("");
    out << "], isLoading: " << isLoading << ", isLoadingUpdatePrice: " << isLoadingUpdatePrice
        << ", ranksOutcome: " << outcomeText(ranksOutcome) << ", saveOutcome: " << outcomeText(saveOutcome)
        << ", success: " << success << ", isSetFocus: " << isSetFocus << ", barCode: " << optionalText(barCode)
        << ", selectedProduct: " << (selectedProduct ? selectedProduct->code() : std::string("null"))
        << ", sellerRead: "
        << sellerReadText(sellerRead)
        // Whether a seller was read, never the staff code.
        << ", seller: " << (seller ? (seller->user ? "user" : "none") : "null")
        << ", sellerOutcome: " << outcomeText(sellerOutcome) << ")";
    return out.str();
}

}  // namespace pos
