/*
 * Copies a member record into a flat table row, with defaults for missing values, and renders it
 * as JSON.
 */
#include "application/sale/customer_table_data.h"

namespace pos {

CustomerTableData CustomerTableData::fromDto(const CustomerDto& member) {
    // The values go to the struct's fields by position, and many are strings, so a swapped pair
    // would still compile.
    return CustomerTableData{member.id(),
                             member.nameRM.value_or(""),
                             member.codeRM.value_or(""),
                             member.nameKanaRM.value_or(""),
                             member.fullAddressRM.value_or(""),
                             member.phoneRM.value_or(""),
                             member.emailRM.value_or(""),
                             member.rankRM.value_or(0),
                             member.memberType(),
                             member.gender()};
}

Json CustomerTableData::getRows() const {
    Json row = Json::object();
    row["code"] = code;
    row["name"] = name;
    row["detail"] = Json::array({phone, email, gender});
    row["rank"] = Json::array({memberType, rank});
    return row;
}

}  // namespace pos
