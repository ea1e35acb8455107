/*
 * Makes one row of random values per call; nothing compares an id with earlier rows, so ids from 0
 * to 999 can repeat in a list.
 */
#include "infrastructure/data_sources/mock_changed_price_set_by_member_data_source.h"

namespace pos {

ChangedPriceSetByMemberDto MockChangedPriceSetByMemberDataSource::generate() {
    ChangedPriceSetByMemberDto row;
    row.id = faker().integer(0, 999);
    row.product = faker().currencyName();
    row.normalSellingPrice = faker().digits(6);
    row.salesPerson = faker().currencyName();
    row.contractTime = dateFormat(dateTimeIn2022To2024());
    row.discountAmount = faker().digits(6);
    return row;
}

}  // namespace pos
