/*
 * Makes one random row per call, its rank picked from the texts declared for Rank.
 */
#include "infrastructure/data_sources/mock_contract_price_set_by_member_data_source.h"

#include <iterator>

namespace pos {

ContractPriceSetByMemberDto MockContractPriceSetByMemberDataSource::generate() {
    const auto& ranks = EnumTexts<Rank>::values;
    ContractPriceSetByMemberDto row;
    row.id = faker().integer(0, 999);
    row.memberName = faker().currencyName();
    // The upper bound is the last valid index: with four ranks it is 3, since index 4 would read
    // past the array.
    row.rank = ranks[faker().integer(0, static_cast<int64_t>(std::size(ranks)) - 1)].first;
    row.product = faker().currencyName();
    row.contractPrice = faker().digits(6);
    row.normalSellingPrice = faker().digits(6);
    row.salesPerson = faker().currencyName();
    row.contractTime = dateFormat(dateTimeIn2022To2024());
    return row;
}

}  // namespace pos
