#pragma once

#include <cstdint>
#include <string>

#include "domain/core/record.h"
#include "domain/dtos/pos_status.h"

namespace pos {

// One register's summary row on the closed-store dashboard; demonstration
// data, so its keys are the field names.
struct PosInfoDto {
    int64_t idRM = 0;
    std::string namePosRM{};
    std::string codeEmployeeRM{};
    PosStatus statusRM = PosStatus::active;
    std::string counterClosingTimeRM{};  // already formatted
    int64_t dailyRevenueRM = 0;
    int64_t totalCashRM = 0;

    static constexpr auto columns() {
        return std::tuple{field("idRM", &PosInfoDto::idRM),
                          field("namePosRM", &PosInfoDto::namePosRM),
                          field("codeEmployeeRM", &PosInfoDto::codeEmployeeRM),
                          field("statusRM", &PosInfoDto::statusRM),
                          field("counterClosingTimeRM", &PosInfoDto::counterClosingTimeRM),
                          field("dailyRevenueRM", &PosInfoDto::dailyRevenueRM),
                          field("totalCashRM", &PosInfoDto::totalCashRM)};
    }

    // The status cell shows the value's text form, "PosStatus.active".
    Json getRows() const {
        Json row = Json::object();
        row["index"] = "No";
        row["posName"] = namePosRM;
        row["employeeCode"] = codeEmployeeRM;
        row["status"] = enumToString(statusRM);
        row["storeClosingTime"] = counterClosingTimeRM;
        row["totalCash"] = totalCashRM;
        row["dailyRevenue"] = dailyRevenueRM;
        return row;
    }
};

}  // namespace pos
