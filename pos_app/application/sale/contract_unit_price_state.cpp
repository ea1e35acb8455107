/*
 * Compares and prints the price tab's state. Equality settles the flags, the outcome and the list
 * length before it goes through the prices; the text form gives only the product code and new
 * price of each row.
 */
#include "application/sale/contract_unit_price_state.h"

#include <sstream>

namespace pos {
namespace {

// Two prices are equal when these five fields are; a difference in anything else leaves the states
// equal.
bool samePrice(const ContractProductDto& a, const ContractProductDto& b) {
    return a.createdTimeRM == b.createdTimeRM && a.newPriceRM == b.newPriceRM && a.productCodeRM == b.productCodeRM &&
           a.customerCodeRM == b.customerCodeRM && a.nameFullSize14RM == b.nameFullSize14RM;
}

}  // namespace

bool ContractUnitPriceState::operator==(const ContractUnitPriceState& other) const {
    if (isLoading != other.isLoading || isLoadMore != other.isLoadMore || outcome != other.outcome ||
        contractUnitPrice.size() != other.contractUnitPrice.size()) {
        return false;
    }
    // The lengths are equal here, so i is valid in both lists. The same prices in another order
    // compare unequal.
    for (size_t i = 0; i < contractUnitPrice.size(); ++i) {
        if (!samePrice(contractUnitPrice[i], other.contractUnitPrice[i])) return false;
    }
    return true;
}

std::string ContractUnitPriceState::toString() const {
    std::ostringstream out;
    out << "ContractUnitPriceState(isLoading: " << isLoading << ", isLoadMore: " << isLoadMore
        << ", outcome: " << outcome.serial << " " << (outcome.failed() ? outcome.failure : "ok")
        << ", contractUnitPrice: [";
    for (size_t i = 0; i < contractUnitPrice.size(); ++i) {
        out << (i ? ", " : "") << contractUnitPrice[i].productCodeRM << "=" << contractUnitPrice[i].newPriceRM;
    }
    out << "])";
    return out.str();
}

}  // namespace pos
