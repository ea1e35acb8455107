/*
 * Holds one row of the sale report, which make() builds from a product name and a rank while the
 * other fields keep their defaults. getRows() goes through the record's JSON form, so the keys in
 * columns() also serve as cell names.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "domain/core/record.h"
#include "domain/dtos/rank.h"

namespace pos {

// One row of the sale report. The report shows sample data: only the
// product's name and rank vary from row to row.
struct ReportDto {
    int64_t id = -1;
    // Optional, so a figure nobody has set stays distinct from 0; make() leaves it absent.
    std::optional<double> diligentFee{};
    double inventoryTurnoverRatio = 0.3;
    std::string name{};
    std::optional<double> percent{};
    Rank rank = Rank::normal;
    std::optional<double> revenueBeforeTax{};
    std::optional<double> sales{};
    std::string supplierCode = "213";
    std::string supplierName = "サンプル商事";
    std::optional<double> totalCountInventory{};
    std::optional<double> totalInventoryValue{};
    std::optional<double> totalRevenue{};

    // Takes the name by value and moves it in, so a caller passing a temporary pays for no copy.
    // The id stays -1 in each row built here and cannot tell rows apart.
    static ReportDto make(std::string productName, Rank productRank) {
        ReportDto row;
        row.name = std::move(productName);
        row.rank = productRank;
        return row;
    }

    static constexpr auto columns() {
        // getRows() looks up these keys by their text, so renaming one here means renaming it
        // there too. It takes the rank from the field instead.
        return std::tuple{field("id", &ReportDto::id),
                          field("diligentFee", &ReportDto::diligentFee),
                          field("inventoryTurnoverRatio", &ReportDto::inventoryTurnoverRatio),
                          field("name", &ReportDto::name),
                          field("percent", &ReportDto::percent),
                          field("rank", &ReportDto::rank),
                          field("revenueBeforeTax", &ReportDto::revenueBeforeTax),
                          field("sales", &ReportDto::sales),
                          field("supplierCode", &ReportDto::supplierCode),
                          field("supplierName", &ReportDto::supplierName),
                          field("totalCountInventory", &ReportDto::totalCountInventory),
                          field("totalInventoryValue", &ReportDto::totalInventoryValue),
                          field("totalRevenue", &ReportDto::totalRevenue)};
    }

    // The rank cell shows the value's text form, "Rank.A".
    Json getRows() const;
};

}  // namespace pos
