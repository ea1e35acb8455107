/*
 * Pins how staff users, customers, ranks and rank links are read from JSON rows, written back, and
 * turned into display texts and table cells. Customer tests share customerRow, and
 * EnterMoneyCustomerDto reads that same row with one more value, the count. Raw fields keep the
 * stored codes, while memberType, gender and getRows produce what is shown, so both sides are
 * checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "domain/dtos/customer_dto.h"
#include "domain/dtos/customer_rank_links_dto.h"
#include "domain/dtos/employee_dto.h"
#include "domain/dtos/enter_money_customer_dto.h"
#include "domain/dtos/rank_dto.h"
#include "domain/dtos/user_dto.h"

namespace pos {
namespace {

TEST(UserDto, ReadsAStaffUserWithAbsentValues) {
    // One flag is null and several keys are missing; both forms of absence are accepted by the
    // read.
    const auto user = fromJson<UserDto>(Json{{"id", 4},
                                             {"name", "山田"},
                                             {"user_code", "000000000000004"},
                                             {"blocked", nullptr},
                                             {"licenced_seller", true}});
    EXPECT_EQ(user.blockedRM.value_or(false), false);
    EXPECT_EQ(user.roleTypeRM, std::nullopt);
    EXPECT_EQ(user.licencedSellerRM, true);
    EXPECT_EQ(user.id(), 4);
    EXPECT_EQ(user.nameRM, "山田");
    EXPECT_EQ(user.emailRM, std::nullopt) << "an absent key is no value, not an empty one";
    // A user without an id answers -1, though the field itself stays empty.
    EXPECT_EQ(UserDto{}.id(), -1);
    EXPECT_EQ(fields<UserDto>(), (std::vector<std::string>{"email", "id", "name", "user_code", "role_type",
                                                           "licenced_seller", "blocked", "name_kana"}));
    // A user contributes no table cells, even when it has values.
    EXPECT_TRUE(getRows(user).empty());
    EXPECT_THROW(fromJson<UserDto>(Json{{"blocked", "no"}}), RecordTypeError);
}

TEST(CustomerDto, DisplayTextsOfMemberTypeAndGender) {
    struct Case {
        std::optional<std::string> stored;
        std::string shown;
    };
    // Matching is exact and case-sensitive. A code that is not known is shown unchanged, so
    // "Wakaba" stays "Wakaba", and an absent one gives an empty text.
    const Case memberTypes[] = {{"wakaba", "ワカバ"},     {"asagao", "アサガオ"}, {"cosmos", "コスモス"},
                                {"himawari", "ヒマワリ"}, {"Wakaba", "Wakaba"},   {"gold", "gold"},
                                {std::nullopt, ""}};
    for (const auto& c : memberTypes) {
        SCOPED_TRACE(c.stored.value_or("(absent)"));
        EXPECT_EQ(CustomerDto{.memberTypeRM = c.stored}.memberType(), c.shown);
    }
    // Gender treats unknown codes differently from the member type: "Male" and an absent value
    // both fall to the same general text instead of being shown as stored.
    const Case genders[] = {
        {"female", "女性"}, {"male", "男性 "}, {"Male", "その他"}, {"other", "その他"}, {std::nullopt, "その他"}};
    for (const auto& c : genders) {
        SCOPED_TRACE(c.stored.value_or("(absent)"));
        EXPECT_EQ(CustomerDto{.genderRM = c.stored}.gender(), c.shown);
    }
}

// Holds the complete set of customer keys, the empty email included as null, so that a written
// customer can be compared with the row as a whole.
Json customerRow() {
    return Json{{"id", 42},
                {"name", "佐藤花子"},
                {"code", "00000000000000000042"},
                {"name_kana", "サトウハナコ"},
                {"full_address", "千代田区1-1"},
                {"phone", "0312345678"},
                {"member_type", "asagao"},
                {"rank", 2},
                {"dob", "1990-05-04"},
                {"gender", "female"},
                {"email", nullptr},
                {"point", 120}};
}

TEST(CustomerDto, ReadsAndWritesACustomerAndShowsItsStoredCodesAsTexts) {
    const auto customer = fromJson<CustomerDto>(customerRow());
    EXPECT_EQ(customer.dobRM, DateTime::local(1990, 5, 4));
    // The birth date is the one value that changes form: a date alone is read as local midnight
    // and written with its time.
    Json expected = customerRow();
    expected["dob"] = "1990-05-04T00:00:00.000";
    EXPECT_EQ(toJson(customer), expected);
    EXPECT_EQ(getRows(customer).dump(),
              R"({"select":"","name":"佐藤花子","code":"00000000000000000042","phone":"0312345678"})");
    // Absent values become empty texts in table cells, whereas toJson would write them as null.
    EXPECT_EQ(getRows(CustomerDto{}).dump(), R"({"select":"","name":"","code":"","phone":""})");
    EXPECT_EQ(customer.memberType(), "アサガオ");
    EXPECT_EQ(customer.gender(), "女性");
    EXPECT_EQ(CustomerDto{}.id(), -1);

    // A birth date in another format fails the whole read, unlike an order's time, which is left
    // empty in that case.
    Json badDob = customerRow();
    badDob["dob"] = "04/05/1990";
    EXPECT_THROW(fromJson<CustomerDto>(badDob), RecordFormatError);
}

TEST(CustomerDto, CopyWithChangesPointOrRankAndDropsTheBirthDate) {
    const auto customer = fromJson<CustomerDto>(customerRow());

    // The first argument is the point and the second the rank. Comparing the complete JSON shows
    // that, apart from the new point, only the birth date differs: it is null in the copy.
    const CustomerDto withPoint = customer.copyWith(200);
    EXPECT_EQ(withPoint.pointRM, 200);
    EXPECT_EQ(withPoint.rankRM, 2);
    EXPECT_EQ(withPoint.dobRM, std::nullopt);
    Json expected = toJson(customer);
    expected["point"] = 200;
    expected["dob"] = nullptr;
    EXPECT_EQ(toJson(withPoint), expected);

    // An empty first argument means keep the point, so 120 stays while the rank changes from 2 to
    // 3.
    const CustomerDto withRank = customer.copyWith(std::nullopt, 3);
    EXPECT_EQ(withRank.rankRM, 3);
    EXPECT_EQ(withRank.pointRM, 120);
}

TEST(EnterMoneyCustomerDto, AddsTheCountOfUnpaidOrders) {
    // The plain customer row has no count, and the read gives 0 rather than failing.
    const auto customer = fromJson<EnterMoneyCustomerDto>(customerRow());
    EXPECT_EQ(customer.count, 0);
    const Json map = toJson(customer);
    // The count must come after the customer's own keys: twelve from the customer plus this one
    // make the thirteen entries checked below.
    EXPECT_EQ(map.back(), 0);
    EXPECT_EQ(fields<EnterMoneyCustomerDto>().back(), "count");
    EXPECT_EQ(entries(customer).size(), 13u);

    Json row = customerRow();
    row["count"] = 3.0;
    row["gender"] = "male";
    const auto debtor = fromJson<EnterMoneyCustomerDto>(row);
    EXPECT_EQ(debtor.count, 3);
    // These cells differ from a plain customer's: the name cell shows the kana name, the debt cell
    // shows the count 3, and the last two are left blank.
    EXPECT_EQ(getRows(debtor).dump(),
              R"({"code":"00000000000000000042","name":"サトウハナコ","phone":"0312345678","debt":3,)"
              R"("total_debt":"","detail":""})");
    EXPECT_EQ(debtor.id(), 42);
    EXPECT_EQ(debtor.memberType(), "アサガオ");
    EXPECT_EQ(debtor.genderRM, "male");

    // The copy keeps neither the count nor the birth date: 3 goes back to 0, so a caller that
    // needs the count must set it again.
    const EnterMoneyCustomerDto copy = debtor.copyWith(150);
    EXPECT_EQ(copy.count, 0);
    EXPECT_EQ(copy.dobRM, std::nullopt);
    EXPECT_EQ(copy.pointRM, 150);
    EXPECT_EQ(copy.nameKanaRM, "サトウハナコ");
}

TEST(RankDto, RanksWithoutAKeySortLast) {
    // The three ranks cover no key, a key of 0 and a key of 5, since 0 and absent have to sort
    // apart.
    std::vector<RankDto> ranks = {fromJson<RankDto>(Json{{"id", 1}, {"name", "なし"}}),
                                  fromJson<RankDto>(Json{{"id", 2}, {"key", 0}}),
                                  fromJson<RankDto>(Json{{"id", 3}, {"key", 5}, {"discount_value", 10}})};
    EXPECT_EQ(ranks[0].key(), -1);
    // Sorting is descending by key(), which answers -1 when there is none. The keys 5, 0, -1
    // therefore give the ids 3, 2, 1, with the rank without a key behind the one whose key is 0.
    std::sort(ranks.begin(), ranks.end(), [](const RankDto& a, const RankDto& b) { return a.key() > b.key(); });
    EXPECT_EQ(ranks[0].idRM, 3);
    EXPECT_EQ(ranks[2].idRM, 1);
    EXPECT_EQ(toJson(ranks[0]).dump(), R"({"id":3,"discount_value":10,"key":5,"name":null})");
}

TEST(CustomerRankLinksDto, ReadsTheOrderAsAReal) {
    const auto link = fromJson<CustomerRankLinksDto>(Json{{"customer_id", 42}, {"rank_id", 2}, {"customer_order", 3}});
    EXPECT_EQ(link.customerOrderRM, 3.0);
    // The integer 3 is written as 3.0 because the field is a real; comparing the text shows this,
    // where a numeric comparison would not.
    EXPECT_EQ(toJson(link).dump(), R"({"customer_id":42,"rank_id":2,"customer_order":3.0})");
}

TEST(EmployeeDto, IsTheSamePlaceholderEveryTime) {
    // Here toJson is a member, not the free function used for the other records, and the id is the
    // text "-1", not a number.
    EXPECT_EQ(EmployeeDto{}.toJson().dump(), R"({"id":"-1","name":"name"})");
}

}  // namespace
}  // namespace pos
