/*
 * Turns a report row into the cells of its table.
 */
#include "domain/dtos/report_dto.h"

namespace pos {

Json ReportDto::getRows() const {
    // Const, so looking up a key cannot insert it; each key listed below must therefore be a
    // column of ReportDto.
    const Json map = toJson(*this);
    Json row = Json::object();
    for (const char* key :
         {"id", "name", "supplierCode", "supplierName", "sales", "revenueBeforeTax", "diligentFee", "percent",
          "totalRevenue", "totalCountInventory", "totalInventoryValue", "inventoryTurnoverRatio"}) {
        row[key] = map[key];
    }
    row["rank"] = enumToString(rank);
    row["finalCapitalPrice"] = 123000;
    row["totalPercent"] = 0.2;
    return row;
}

}  // namespace pos
