/*
 * Draws one random register summary per generate() call, every field independently, so the figures
 * in a row need not agree with each other.
 */
#include "infrastructure/data_sources/mock_pos_info_data_source.h"

#include <string>

namespace pos {

PosInfoDto MockPosInfoDataSource::generate() {
    PosInfoDto row;
    row.idRM = faker().integer(0, 999);
    row.namePosRM = faker().currencyName();
    row.codeEmployeeRM = std::to_string(faker().integer(0, 999));
    // A boolean draw picks between active and closed; no other status is produced here.
    row.statusRM = faker().boolean() ? PosStatus::active : PosStatus::closed;
    row.counterClosingTimeRM = timeFormat(timeOfDay());
    row.totalCashRM = faker().digits(6);
    row.dailyRevenueRM = faker().digits(6);
    return row;
}

}  // namespace pos
