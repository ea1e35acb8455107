/*
 * Checks how a flyer record is read from a database row, written back, and laid out as a row for a
 * table on screen. The tests start from one valid row and change some of its columns before
 * `fromJson`. They then look at the members, at the output of `toJson` and `getRows`, or at the
 * class of error thrown. The enumerations have two text forms: the bare name in storage, and the
 * name with its type in front for display.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/dtos/flyer_dto.h"

namespace pos {
namespace {

Json flyerRow() {
    // Has 13 keys, one more than the record writes: `applicable_store_codes` is in the row but is
    // not a field of the record. One date uses a space in place of the `T`, a form the reader also
    // has to accept.
    return Json{{"id", 8},
                {"name", "春のチラシ"},
                {"start_of_release_date", "2024-03-01T00:00:00.000"},
                {"end_of_release_date", "2024-03-31 23:59:59"},
                {"start_of_use_date", "2024-03-05T00:00:00.000"},
                {"end_of_use_date", "2024-04-05T00:00:00.000"},
                {"description", nullptr},
                {"flyer_template", "c"},
                {"flyer_type", "app"},
                {"code", "FL-0008"},
                {"status", "inActive"},
                {"applicable_product_codes", Json::array({"4901234567894", "4909876543210"})},
                {"applicable_store_codes", nullptr}};
}

TEST(FlyerDto, ReadsARowAndWritesTheTwelveKeysInOrder) {
    const auto flyer = fromJson<FlyerDto>(flyerRow());
    EXPECT_EQ(flyer.flyerTypeRM, FlyerType::app);
    EXPECT_EQ(flyer.flyerTemplateRM, FlyerTemplate::c);
    EXPECT_EQ(flyer.statusRM, FlyerStatus::inActive);
    EXPECT_EQ(flyer.applicableProductCodesRM, (std::vector<std::string>{"4901234567894", "4909876543210"}));
    EXPECT_EQ(flyer.endOfReleaseDateRM, DateTime::local(2024, 3, 31, 23, 59, 59));

    const Json map = toJson(flyer);
    EXPECT_EQ(fields<FlyerDto>(),
              (std::vector<std::string>{"id", "name", "start_of_release_date", "end_of_release_date",
                                        "start_of_use_date", "end_of_use_date", "description", "flyer_template",
                                        "flyer_type", "code", "status", "applicable_product_codes"}));
    // The date that came in with a space goes out in the `T` form with milliseconds.
    EXPECT_EQ(map["end_of_release_date"], "2024-03-31T23:59:59.000");
    EXPECT_EQ(map["status"], "inActive");
    EXPECT_EQ(map["applicable_product_codes"], Json::array({"4901234567894", "4909876543210"}));
    EXPECT_FALSE(map.contains("applicable_store_codes"));
    EXPECT_EQ(toJson(fromJson<FlyerDto>(map)), map);
}

TEST(FlyerDto, OptionalValuesAndTheCodeListReadAsAbsentOrEmpty) {
    Json row = flyerRow();
    // A null list reads as empty and is written as `[]`, so null does not come back as null.
    row["applicable_product_codes"] = nullptr;
    row["flyer_template"] = nullptr;
    row.erase("flyer_type");
    // A filled store list must not disturb the read, even though the record does not write it.
    row["applicable_store_codes"] = Json::array({"S01"});
    const auto flyer = fromJson<FlyerDto>(row);
    EXPECT_TRUE(flyer.applicableProductCodesRM.empty());
    EXPECT_EQ(flyer.flyerTemplateRM, std::nullopt);
    EXPECT_EQ(flyer.flyerTypeRM, std::nullopt);
    EXPECT_EQ(toJson(flyer)["applicable_product_codes"], Json::array());
}

TEST(FlyerDto, RowsThatDoNotReadFailWithTheirKindOfError) {
    struct Case {
        const char* name;
        const char* key;
        Json value;  // `absent` removes the key
        enum { type, format, argument } kind;
    };
    const Json absent(Json::value_t::discarded);
    // An optional column may be null or missing, but a value outside its enumeration still fails
    // the row and is not dropped to "no value". Names are matched by case, so "A" is refused where
    // "c" reads. The code list must be a real JSON array: the same list as JSON text is a type
    // error.
    const Case cases[] = {
        {"status null", "status", nullptr, Case::type},
        {"status outside the enumeration", "status", "paused", Case::argument},
        {"flyer type outside the enumeration", "flyer_type", "email", Case::argument},
        {"template in upper case", "flyer_template", "A", Case::argument},
        {"code list with a number", "applicable_product_codes", Json::array({"4901234567894", 42}), Case::type},
        {"code list as JSON text", "applicable_product_codes", R"(["4901234567894"])", Case::type},
        {"unreadable use date", "end_of_use_date", "2024/04/05", Case::format},
        {"use date absent", "start_of_use_date", absent, Case::type},
        {"name absent", "name", absent, Case::type},
        {"id as text", "id", "8", Case::type},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json row = flyerRow();
        // Null is a value under test here, so removal needs its own mark and cannot be signalled
        // by null.
        if (c.value.is_discarded())
            row.erase(c.key);
        else
            row[c.key] = c.value;
        try {
            fromJson<FlyerDto>(row);
            ADD_FAILURE() << "the read must fail";
        } catch (const RecordTypeError&) {
            EXPECT_EQ(c.kind, Case::type);
        } catch (const RecordFormatError&) {
            EXPECT_EQ(c.kind, Case::format);
        } catch (const RecordArgumentError&) {
            EXPECT_EQ(c.kind, Case::argument);
        }
    }
}

TEST(FlyerDto, TableRowShowsTheReleasePeriodAndTheStatusTextForm) {
    auto flyer = fromJson<FlyerDto>(flyerRow());
    // The period shows the dates without their times, with two spaces before the tilde and one
    // after it. A missing description stays null and does not become an empty text.
    EXPECT_EQ(getRows(flyer).dump(), R"({"code":"FL-0008","name":"春のチラシ","timeRange":"2024-03-01  ~ 2024-03-31",)"
                                     R"("status":"FlyerStatus.inActive","description":null,"delete":""})");
    flyer.statusRM = FlyerStatus::active;
    flyer.descriptionRM = "全品対象";
    // The table row is built from the current members on each call, so the changed status shows at
    // once.
    EXPECT_EQ(getRows(flyer)["status"], "FlyerStatus.active");
    EXPECT_EQ(getRows(flyer)["description"], "全品対象");
    EXPECT_EQ(enumToString(FlyerType::dm), "FlyerType.dm");
    EXPECT_EQ(enumToString(FlyerTemplate::f), "FlyerTemplate.f");
}

}  // namespace
}  // namespace pos
