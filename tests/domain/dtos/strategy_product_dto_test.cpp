/*
 * Checks stored strategy prices and the member price rows shown in tables. storedRow is the shared
 * starting point: it is read, copied and written to show that the creation time survives the whole
 * path, and it is damaged in copies to show which values are required. New prices take another
 * path, create, which receives the current time from its caller. The last test sets written keys
 * against table cells and covers equality of the two query types.
 */
#include "domain/dtos/strategy_product_dto.h"

#include <gtest/gtest.h>

#include "domain/dtos/changed_price_set_by_member_dto.h"
#include "domain/dtos/changed_price_set_by_member_query.h"
#include "domain/dtos/contract_price_set_by_member_dto.h"
#include "domain/dtos/contract_price_set_by_member_query.h"

namespace pos {
namespace {

// Constant because two tests start from it; the failure test works on copies. It has no count and
// no request_key, which is why count reads as 0 and request_key is written as null.
const Json storedRow{{"product_code", "4901"},
                     {"created_strategy_user_code", "U1"},
                     {"new_price", 980},
                     {"customer_code", "M1"},
                     {"created_strategy_store_code", "S1"},
                     {"created_time", "2024-04-03 18:20:00.123"},
                     {"id", "8c1d"},
                     {"store_id", 4}};

TEST(StrategyProductDto, AStoredPriceKeepsItsCreationTimeThroughReadCopyAndWrite) {
    const auto price = fromJson<StrategyProductDto>(storedRow);
    EXPECT_EQ(price.createdTime(), DateTime::local(2024, 4, 3, 18, 20, 0, 123));
    EXPECT_EQ(price.count(), 0);
    const auto copy = price.copyWith(3);
    EXPECT_EQ(copy.count(), 3);
    EXPECT_EQ(copy.storeId(), 4);
    EXPECT_EQ(copy.createdTime(), price.createdTime());
    // The time goes in with a space between date and time and comes out with a T, milliseconds
    // kept. Count is 3 from the copy, while the stored row had none.
    EXPECT_EQ(toJson(copy).dump(),
              R"({"product_code":"4901","created_strategy_user_code":"U1","new_price":980,"customer_code":"M1",)"
              R"("created_strategy_store_code":"S1","created_time":"2024-04-03T18:20:00.123","id":"8c1d",)"
              R"("count":3,"store_id":4,"request_key":null})");
    EXPECT_EQ(price.copyWith(std::nullopt, 9).storeId(), 9);
    // The discount is an amount and not a percentage: 980 - 50 = 930, where 50 percent would give
    // 490.
    EXPECT_EQ(price.getPriceAfterDiscount(50), 930.0);
}

TEST(StrategyProductDto, ANewPriceTakesTheTimeItIsMade) {
    // A fixed time is passed in, so the result can be compared exactly, down to the padded .000 in
    // the written text.
    const auto now = DateTime::local(2024, 6, 1, 9, 30);
    const auto fresh = StrategyProductDto::create({.createdStrategyStoreCodeRM = "",
                                                   .createdStrategyUserCodeRM = "U1",
                                                   .customerCodeRM = "M1",
                                                   .newPriceRM = 900,
                                                   .productCodeRM = "4901"},
                                                  now);
    EXPECT_EQ(fresh.createdTime(), now);
    EXPECT_EQ(fresh.count(), 0);
    EXPECT_EQ(fresh.uuid(), std::nullopt);
    EXPECT_EQ(toJson(fresh)["created_time"], "2024-06-01T09:30:00.000");
}

TEST(StrategyProductDto, RejectsRowsWithoutTheRequiredValues) {
    for (const char* key :
         {"product_code", "created_strategy_user_code", "new_price", "customer_code", "created_strategy_store_code"}) {
        SCOPED_TRACE(key);
        Json row = storedRow;
        row.erase(key);
        EXPECT_THROW(fromJson<StrategyProductDto>(row), RecordTypeError);
    }
    Json badTime = storedRow;
    // The value is text, so the type is right but the form is not; that gives a format error and
    // not the type error above.
    badTime["created_time"] = "03/04/2024";
    EXPECT_THROW(fromJson<StrategyProductDto>(badTime), RecordFormatError);
}

TEST(MemberPriceRecords, KeysRowsAndCriteria) {
    const ChangedPriceSetByMemberDto changedRow{.id = 1,
                                                .product = "緑茶",
                                                .discountAmount = 50,
                                                .normalSellingPrice = 150,
                                                .salesPerson = "佐藤",
                                                .contractTime = "2024-05-01"};
    EXPECT_EQ(toJson(changedRow).dump(),
              R"({"id":1,"contractTime":"2024-05-01","discountAmount":50,"normalSellingPrice":150,)"
              R"("product":"緑茶","salesPerson":"佐藤"})");
    // The table row drops the id and follows its own column order, with contractTime moved from
    // second place to last.
    EXPECT_EQ(changedRow.getRows().dump(),
              R"({"product":"緑茶","discountAmount":50,"normalSellingPrice":150,"salesPerson":"佐藤",)"
              R"("contractTime":"2024-05-01"})");

    const ContractPriceSetByMemberDto contractRow{.id = 2,
                                                  .memberName = "山田",
                                                  .rank = Rank::normal,
                                                  .product = "緑茶",
                                                  .contractPrice = 120,
                                                  .normalSellingPrice = 150,
                                                  .salesPerson = "佐藤",
                                                  .contractTime = "2024-05-01"};
    EXPECT_EQ(toJson(contractRow).dump(),
              R"({"id":2,"contractPrice":120,"contractTime":"2024-05-01","memberName":"山田",)"
              R"("normalSellingPrice":150,"product":"緑茶","rank":"normal","salesPerson":"佐藤"})");
    EXPECT_EQ(contractRow.getRows().dump(),
              R"({"memberName":"山田","rank":"Rank.normal","product":"緑茶","contractPrice":120,)"
              R"("normalSellingPrice":150,"salesPerson":"佐藤","contractTime":"2024-05-01"})");
    // Goes through the bare normal written by toJson, not the Rank.normal of the table cell.
    EXPECT_EQ(fromJson<ContractPriceSetByMemberDto>(toJson(contractRow)).rank, Rank::normal);

    EXPECT_EQ(ChangedPriceSetByMemberQuery{}, ChangedPriceSetByMemberQuery{});
    EXPECT_EQ(ContractPriceSetByMemberQuery{}, ContractPriceSetByMemberQuery{});
    // Checked while compiling: the build stops if the criteria of the two tables ever become
    // comparable with each other.
    static_assert(!std::equality_comparable_with<ChangedPriceSetByMemberQuery, ContractPriceSetByMemberQuery>);
}

}  // namespace
}  // namespace pos
