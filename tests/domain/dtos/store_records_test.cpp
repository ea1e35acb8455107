/*
 * Checks store, revenue, report and sale query records at their edges: how an address line is
 * joined, how rows are read and written, how enum values become text and how a query is copied.
 * Two text forms of an enum appear side by side: toJson writes the bare name, such as A, while
 * enumToString and table cells add the type name, as in Rank.strategic. Key lists are compared in
 * order, so reordering a record's keys breaks these tests even when the values are right.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "domain/dtos/report_dto.h"
#include "domain/dtos/revenue_stat_dto.h"
#include "domain/dtos/sale_report_query.h"
#include "domain/dtos/store_dto.h"

namespace pos {
namespace {

TEST(StoreDto, AddressLineJoinsOnlyTheGivenParts) {
    struct Case {
        const char* name;
        StoreDto store;
        std::string info;
    };
    // Parts run from prefecture to city, district and street. An empty part is dropped with its
    // separator just like an absent one, so 東京都 and 1-1 around two empty parts give one comma and
    // not three.
    const Case cases[] = {
        {"all four",
         {.fullAddressRM = "1-1", .cityRM = "千代田区", .districtRM = "丸の内", .prefectureRM = "東京都"},
         "東京都, 千代田区, 丸の内, 1-1"},
        {"middle part absent",
         {.fullAddressRM = "1-1", .cityRM = "千代田区", .prefectureRM = "東京都"},
         "東京都, 千代田区, 1-1"},
        {"middle part empty",
         {.fullAddressRM = "1-1", .cityRM = "", .districtRM = "", .prefectureRM = "東京都"},
         "東京都, 1-1"},
        {"only a city", {.cityRM = "札幌市"}, "札幌市"},
        {"only the street", {.fullAddressRM = "1-1"}, "1-1"},
        {"all empty", {.fullAddressRM = "", .cityRM = "", .districtRM = "", .prefectureRM = ""}, ""},
        {"default store", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.store.info(), c.info);
    }
}

TEST(StoreDto, ReadsAStoreAndWritesItsCamelCaseLogoKey) {
    const Json row = {{"name", "中央店"},
                      {"name_kana", "チュウオウテン"},
                      {"store_code", "S01"},
                      {"logoUrl", "https://example.invalid/logo.png"}};
    const auto store = fromJson<StoreDto>(row);
    EXPECT_EQ(store.id(), -1);
    EXPECT_EQ(store.logoUrl, "https://example.invalid/logo.png");
    // The row gave four keys but the list has all eleven, since it comes from the record type and
    // not from the values read.
    EXPECT_EQ(fields<StoreDto>(),
              (std::vector<std::string>{"id", "name", "name_kana", "store_code", "full_address", "city", "district",
                                        "prefecture", "phone", "registration_code", "logoUrl"}));
    EXPECT_EQ(toJson(store)["logoUrl"], "https://example.invalid/logo.png");
    EXPECT_EQ(store.idRM, std::nullopt);
    EXPECT_EQ(store.nameRM, "中央店");
    EXPECT_EQ(store.nameKanaRM, "チュウオウテン");
    EXPECT_EQ(store.storeCodeRM, "S01");
    EXPECT_EQ(fromJson<StoreDto>(Json{{"id", 3}}).id(), 3);
}

TEST(RevenueStatDto, ReadsTheTypeThroughItsStoredTexts) {
    const Json row = {{"id", 1},        {"user_id", 42}, {"revenue", 150000}, {"profit", 30000}, {"profit_percent", 20},
                      {"to_store", 12}, {"refund", 0},   {"type", "monthly"}};
    const auto stat = fromJson<RevenueStatDto>(row);
    EXPECT_EQ(stat.typeRM, RevenueType::monthly);
    // All eight keys are in the row, so the record must write back exactly what it read.
    EXPECT_EQ(toJson(stat), row);
    EXPECT_EQ(enumToString(RevenueType::all), "RevenueType.all");

    // Absent values are still written: a default record has the same eight keys, with type as
    // null.
    const Json empty = toJson(RevenueStatDto{});
    EXPECT_TRUE(empty["type"].is_null());
    EXPECT_EQ(empty.size(), 8u);

    try {
        fromJson<RevenueStatDto>(Json{{"type", "weekly"}});
        ADD_FAILURE() << "an unknown period must fail the read";
    } catch (const RecordArgumentError& e) {
        EXPECT_NE(std::string(e.what()).find("\"weekly\""), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("all, monthly"), std::string::npos);
    }
}

TEST(ReportDto, EveryRowCarriesTheSampleValues) {
    const ReportDto row = ReportDto::make("ミネラルウォーター", Rank::A);
    const Json map = toJson(row);
    std::vector<std::string> keys;
    for (const auto& [key, value] : map.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "diligentFee", "inventoryTurnoverRatio", "name", "percent", "rank",
                                              "revenueBeforeTax", "sales", "supplierCode", "supplierName",
                                              "totalCountInventory", "totalInventoryValue", "totalRevenue"}));
    EXPECT_EQ(map["id"], -1);
    EXPECT_EQ(map["rank"], "A");
    EXPECT_EQ(map["supplierCode"], "213");
    EXPECT_TRUE(map["sales"].is_null());

    const Json cells = getRows(ReportDto::make("お茶", Rank::strategic));
    // Without this the second list would follow the 13 keys of the first. The table row has 15
    // keys, the extra two being finalCapitalPrice and totalPercent.
    keys.clear();
    for (const auto& [key, value] : cells.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "supplierCode", "supplierName", "sales", "revenueBeforeTax",
                                              "diligentFee", "percent", "totalRevenue", "totalCountInventory",
                                              "totalInventoryValue", "inventoryTurnoverRatio", "rank",
                                              "finalCapitalPrice", "totalPercent"}));
    EXPECT_EQ(cells["rank"], "Rank.strategic");
    EXPECT_EQ(cells["finalCapitalPrice"], 123000);
    // 0.2 and 0.3 have no exact binary form, so these two are compared within a few units in the
    // last place.
    EXPECT_DOUBLE_EQ(cells["totalPercent"].get<double>(), 0.2);
    EXPECT_DOUBLE_EQ(cells["inventoryTurnoverRatio"].get<double>(), 0.3);
    EXPECT_EQ(cells["name"], "お茶");
}

TEST(SaleReportQuery, CopyWithKeepsTheFiltersNotGiven) {
    const SaleReportQuery start;
    EXPECT_EQ(start.searchTerm, std::nullopt);

    const SaleReportQuery query("水", "000000000000004", std::nullopt);
    // A nullopt argument means keep the old value, so passing nullopt cannot clear a filter. Only
    // the supplier is replaced here; the term and employee code come from query.
    const SaleReportQuery bySupplier = query.copyWith(std::nullopt, std::nullopt, "サンプル商事");
    EXPECT_EQ(bySupplier.searchTerm, "水");
    EXPECT_EQ(bySupplier.employeeCode, "000000000000004");
    EXPECT_EQ(bySupplier.supplier, "サンプル商事");
    EXPECT_EQ(query.copyWith("茶").searchTerm, "茶");
    EXPECT_EQ(query.copyWith("茶").employeeCode, "000000000000004");
}

}  // namespace
}  // namespace pos
