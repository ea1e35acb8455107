/*
 * Checks how register, peripheral, link and register table records are read from JSON rows and
 * written back. A row goes in through fromJson, the fields and getters are compared, and toJson or
 * getRows gives the output, often pinned as dumped text so that key order and number form count as
 * well as values. A missing or mistyped required value must throw RecordTypeError, and an unknown
 * status RecordArgumentError.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/dtos/peripheral_dto.h"
#include "domain/dtos/pos_dto.h"
#include "domain/dtos/pos_info_dto.h"
#include "domain/dtos/pos_peripheral_link_dto.h"

namespace pos {
namespace {

// Builds a fresh row on each call, so a test can erase or overwrite keys freely. postStatus, cast,
// closingTime and dailyRevenue are left out, which lets their defaults show.
Json registerRow() {
    return Json{{"id", "0d9e6a4c-5b7f-4f00-9a51-3c1f0e2b7a10"},
                {"name", "レジ1"},
                {"user_id", 4},
                {"device_id", "{A1B2-C3D4}"},
                {"product_id", "00330-80000-00000-AA123"},
                {"store_id", 3},
                {"is_configured", true},
                {"exchange_money", 30000},
                {"store_opening_date", "2024/03/01"}};
}

TEST(PosDto, ReadsTheRegisterRowAndWritesItsOwnKeysWithDefaults) {
    const auto reg = fromJson<PosDto>(registerRow());
    EXPECT_EQ(reg.idRM, "0d9e6a4c-5b7f-4f00-9a51-3c1f0e2b7a10");
    EXPECT_TRUE(reg.isConfiguredRM);
    EXPECT_EQ(reg.cast(), 0);

    // The four keys missing from the row come out with defaults: closed, empty text and 0.0. Cast
    // is written as 0.0 and not 0 because it is a floating value, while exchange_money stays the
    // integer 30000.
    EXPECT_EQ(toJson(reg).dump(),
              R"({"name":"レジ1","id":"0d9e6a4c-5b7f-4f00-9a51-3c1f0e2b7a10","user_id":4,"exchange_money":30000,)"
              R"("store_opening_date":"2024/03/01","cast":0.0,"closingTime":"","dailyRevenue":0.0,)"
              R"("postStatus":"closed","device_id":"{A1B2-C3D4}","product_id":"00330-80000-00000-AA123",)"
              R"("store_id":3,"is_configured":true})");

    Json open = registerRow();
    open["postStatus"] = "active";
    open["cast"] = 1500;
    open["closingTime"] = "21:00";
    const auto opened = fromJson<PosDto>(open);
    EXPECT_EQ(opened.postStatusRM, PosStatus::active);
    EXPECT_EQ(opened.cast(), 1500.0);
    EXPECT_EQ(toJson(opened)["closingTime"], "21:00");
    EXPECT_EQ(toJson(opened)["postStatus"], "active");
}

TEST(PosDto, InsertColumnsAreTheExplicitList) {
    EXPECT_EQ(fields<PosDto>(), (std::vector<std::string>{"id", "name", "user_id", "device_id", "product_id",
                                                          "store_id", "is_configured", "exchange_money"}));
    // Eight insert columns plus store_opening_date, cast, closingTime, dailyRevenue and postStatus
    // make the 13 entries, so the insert list cannot be taken from the map.
    EXPECT_EQ(entries(PosDto{}).size(), 13u) << "the register's own keys stay in its map";
}

TEST(PosDto, ConfiguredFlagAndRequiredTexts) {
    // The discarded value is a marker for a row without the key and is never stored in the row.
    // Null and absent must both read as false.
    for (const Json& flag : {Json(nullptr), Json(Json::value_t::discarded)}) {
        Json row = registerRow();
        if (flag.is_discarded())
            row.erase("is_configured");
        else
            row["is_configured"] = flag;
        EXPECT_FALSE(fromJson<PosDto>(row).isConfiguredRM);
    }
    for (const char* key : {"id", "device_id", "product_id"}) {
        SCOPED_TRACE(key);
        Json row = registerRow();
        row.erase(key);
        EXPECT_THROW(fromJson<PosDto>(row), RecordTypeError);
        // Assigning through the erased key inserts it again, now as a number, which must not be
        // turned into text.
        row[key] = 12;
        EXPECT_THROW(fromJson<PosDto>(row), RecordTypeError);
    }
    Json row = registerRow();
    row["postStatus"] = "open";
    try {
        fromJson<PosDto>(row);
        // Reached only when nothing is thrown; without it a read that accepted "open" would pass
        // unnoticed.
        ADD_FAILURE() << "an unknown status must fail the read";
    } catch (const RecordArgumentError& e) {
        EXPECT_NE(std::string(e.what()).find("\"open\""), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("active, closed"), std::string::npos);
    }
}

TEST(PosDto, CopyWithRenamesAndMovesTheRegisterKeepingTheRest) {
    const auto reg = fromJson<PosDto>(registerRow());
    const PosDto moved = reg.copyWith("レジ2", 5);
    EXPECT_EQ(moved.nameRM, "レジ2");
    EXPECT_EQ(moved.storeIdRM, 5);
    // Starting from the source's own output and changing two keys means that another field lost or
    // altered by copyWith shows up as a difference.
    Json expected = toJson(reg);
    expected["name"] = "レジ2";
    expected["store_id"] = 5;
    EXPECT_EQ(toJson(moved), expected);
}

TEST(PeripheralDto, DevicesAndPrintersAndTheirLinks) {
    const PeripheralDto printer{.nameRM = "TM-T88VI", .printerIdRM = "usb://EPSON/TM-T88VI"};
    // The getter turns an absent id into -1, while the written form below keeps it null.
    EXPECT_EQ(printer.id(), -1);
    EXPECT_EQ(printer.toString(), "PeripheralDto{nameRM: TM-T88VI}");
    EXPECT_EQ(toJson(printer).dump(),
              R"({"id":null,"manufacturer":null,"name":"TM-T88VI","product_id":null,"serial_number":null,)"
              R"("vendor_id":null,"printer_id":"usb://EPSON/TM-T88VI"})");

    const auto scanner = fromJson<PeripheralDto>(
        Json{{"id", 9}, {"manufacturer", "Honeywell"}, {"name", "Scanner"}, {"product_id", 3376}, {"vendor_id", 3118}});
    EXPECT_EQ(scanner.id(), 9);
    EXPECT_EQ(scanner.vendorIdRM, 3118);
    EXPECT_EQ(fromJson<PeripheralDto>(Json::object()).nameRM, std::nullopt);

    // The peripheral repository links a printer that has no USB ids with -1 for both.
    const PosPeripheralLinkDto link{.peripheralIdRM = printer.id(),
                                    .posIdRM = "p-1",
                                    .productIdRM = printer.productIdRM.value_or(-1),
                                    .vendorIdRM = printer.vendorIdRM.value_or(-1),
                                    .printerIdRM = printer.printerIdRM};
    EXPECT_EQ(toJson(link).dump(), R"({"peripheral_id":-1,"pos_id":"p-1","product_id":-1,"vendor_id":-1,"id":-1,)"
                                   R"("printer_id":"usb://EPSON/TM-T88VI"})");
}

TEST(PosPeripheralLinkDto, ReadsWithMinusOneForAnAbsentIdAndNeedsItsKeys) {
    const Json row = {{"peripheral_id", 9}, {"pos_id", "p-1"}, {"product_id", 3376}, {"vendor_id", 3118}};
    const auto link = fromJson<PosPeripheralLinkDto>(row);
    EXPECT_EQ(link.idRM, -1);
    EXPECT_EQ(link.printerIdRM, std::nullopt);
    EXPECT_EQ(fields<PosPeripheralLinkDto>(),
              (std::vector<std::string>{"peripheral_id", "pos_id", "product_id", "vendor_id", "id", "printer_id"}));
    // Each pass starts from the full row, so exactly one of the four required keys is missing. The
    // row has no id or printer_id, and those are optional.
    for (const auto& [key, value] : row.items()) {
        SCOPED_TRACE(key);
        Json missing = row;
        missing.erase(key);
        EXPECT_THROW(fromJson<PosPeripheralLinkDto>(missing), RecordTypeError);
    }
}

TEST(PosInfoDto, WritesItsFieldNamesAndShowsTheStatusTextForm) {
    const PosInfoDto info{.idRM = 3,
                          .namePosRM = "Yen",
                          .codeEmployeeRM = "512",
                          .statusRM = PosStatus::closed,
                          .counterClosingTimeRM = "21:00",
                          .dailyRevenueRM = 120000,
                          .totalCashRM = 80000};
    EXPECT_EQ(toJson(info).dump(), R"({"idRM":3,"namePosRM":"Yen","codeEmployeeRM":"512","statusRM":"closed",)"
                                   R"("counterClosingTimeRM":"21:00","dailyRevenueRM":120000,"totalCashRM":80000})");
    // The table row has its own keys and order: index holds the text No in place of idRM 3,
    // totalCash comes before dailyRevenue, and the status carries its type name.
    EXPECT_EQ(getRows(info).dump(), R"({"index":"No","posName":"Yen","employeeCode":"512","status":"PosStatus.closed",)"
                                    R"("storeClosingTime":"21:00","totalCash":80000,"dailyRevenue":120000})");
}

}  // namespace
}  // namespace pos
