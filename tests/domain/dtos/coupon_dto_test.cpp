/*
 * Exercises how coupon records are read from database-shaped JSON, written back, and turned into
 * the values that a sale and its history need. Most tests start from a valid row, change a column
 * or two in a copy, and pass it to `fromJson`; the result is checked by its members, by `toJson`,
 * or by the class of error thrown. The coupon use stored with an order is tested in the same way,
 * though its reading rules differ in places. The last test joins the two: terms go from a coupon
 * into a use, through JSON, and into the coupon shown for an order.
 */
#include "domain/dtos/coupon_dto.h"

#include <functional>

#include <gtest/gtest.h>

#include "domain/core/null_value_error.h"
#include "domain/dtos/coupon_order_link_dto.h"
#include "domain/dtos/coupon_terms.h"
#include "domain/dtos/order_detail_coupon_dto.h"

namespace pos {
namespace {

// A `coupons` row as the database hands it over: numeric columns as texts.
Json couponRow() {
    // A row that reads without error, so a case that changes one column passes or fails because of
    // that column. It mixes forms that must all be accepted: `coupon_type` is a number while
    // `status` is text, and the two filled dates differ in separator and milliseconds.
    return Json{{"id", 12},
                {"code", "12345678901234567"},
                {"name", "10%オフ"},
                {"sub_name", nullptr},
                {"coupon_type", 1},
                {"discount_amount", "12.5"},
                {"max_discount_amount", "500"},
                {"release_condition", "3"},
                {"amount_condition", nullptr},
                {"use_from_date", "2024-03-01 00:00:00"},
                {"use_to_date", "2024-03-31T23:59:59.000"},
                {"valid_from_date", nullptr},
                {"valid_to_date", nullptr},
                {"is_multiple_use", false},
                {"content", "本文"},
                {"status", "1"},
                {"customer_id", "M0001"},
                {"invoice_id", "9b2f"},
                {"day_of_week_used", "0, 2, 6"},
                {"applicable_products", R"(["4901234567894",12])"},
                {"applicable_stores", "[]"},
                {"remote_image_url", nullptr},
                {"is_multiple_product", nullptr}};
}

// Gives back a changed copy: `row` is taken by value, so the caller's row stays as it was and
// calls can be nested to change several columns. A discarded value removes the key, while
// `nullptr` stores a JSON null, which keeps "missing" and "null" apart as inputs.
Json with(Json row, const std::string& key, Json value) {
    if (value.is_discarded()) {
        row.erase(key);
    } else {
        row[key] = std::move(value);
    }
    return row;
}
// No column holds a discarded value, so it can mark a key for removal without being mistaken for
// null.
const Json absent = Json(Json::value_t::discarded);

TEST(CouponDto, ReadsARowAndWritesItBackInColumnOrder) {
    const auto coupon = fromJson<CouponDto>(couponRow());
    EXPECT_EQ(coupon.couponType(), CouponType::percentage);
    EXPECT_EQ(coupon.discountAmount(), 12.5);
    EXPECT_EQ(coupon.maxDiscountAmountRM, 500.0);
    // The text "3" is read as code 3, and the dump below has it written back as the number 3.
    EXPECT_EQ(coupon.releaseConditionRM, CouponReleaseCondition::unconditional);
    EXPECT_EQ(coupon.statusRM, CouponStatus::active);
    // Day codes start at 0 for Monday, so "0, 2, 6" gives Monday, Wednesday and Sunday.
    EXPECT_EQ(coupon.dayOfWeekRM, (std::vector{CouponDayOfWeek::mon, CouponDayOfWeek::wed, CouponDayOfWeek::sun}));
    // This column is a JSON array inside a text. Its bare number 12 becomes the text "12" and is
    // written back in quotes.
    EXPECT_EQ(coupon.applicableProductsRM, (std::vector<std::string>{"4901234567894", "12"}));
    EXPECT_TRUE(coupon.storeCodes.empty());
    // The row holds null here, which reads as false and is later written as false, not as null.
    EXPECT_FALSE(coupon.isMultipleProductRM);
    EXPECT_EQ(coupon.remoteImageUrlRM, std::nullopt);
    EXPECT_EQ(coupon.customerIdRM, "M0001");

    // Comparing the dumped text pins both the key order and the form of the values: amounts go out
    // as text, type, status and release condition as numbers, and dates with a `T` and
    // milliseconds whichever form came in.
    EXPECT_EQ(toJson(coupon).dump(),
              R"({"id":12,"code":"12345678901234567","name":"10%オフ","sub_name":null,"coupon_type":1,)"
              R"("discount_amount":"12.5","max_discount_amount":"500","release_condition":3,)"
              R"("amount_condition":null,"use_from_date":"2024-03-01T00:00:00.000",)"
              R"("use_to_date":"2024-03-31T23:59:59.000","valid_from_date":null,"valid_to_date":null,)"
              R"("is_multiple_use":false,"content":"本文","status":1,"customer_id":"M0001","invoice_id":"9b2f",)"
              R"("day_of_week_used":"0, 2, 6","applicable_products":"[\"4901234567894\",\"12\"]",)"
              R"("applicable_stores":"[]","remote_image_url":null,"is_multiple_product":false})");
    EXPECT_EQ(fields<CouponDto>().size(), 23u);
    // The written form must read back to itself. It is compared with `toJson(coupon)` and not with
    // the input row, because the first pass already changes some forms.
    EXPECT_EQ(toJson(fromJson<CouponDto>(toJson(coupon))), toJson(coupon));
}

TEST(CouponDto, ReadsEachConvertedColumn) {
    struct Case {
        const char* name;
        Json row;
        // Each case looks at a particular member, so it brings its own assertion along with its
        // row.
        std::function<void(const CouponDto&)> check;
    };
    // Unreadable text in an optional column, such as "x" for `release_condition` or "abc" for
    // `max_discount_amount`, reads as no value and does not fail the row. The whole-amount case
    // also switches to type 2, because 155 is above the 100 that a percentage coupon may have.
    const Case cases[] = {
        {"type code as text", with(couponRow(), "coupon_type", "2"),
         [](const CouponDto& c) { EXPECT_EQ(c.couponType(), CouponType::amount); }},
        {"status code 2", with(couponRow(), "status", 2),
         [](const CouponDto& c) { EXPECT_EQ(c.statusRM, CouponStatus::deActive); }},
        {"no release condition", with(couponRow(), "release_condition", nullptr),
         [](const CouponDto& c) { EXPECT_EQ(c.releaseConditionRM, std::nullopt); }},
        {"release condition not a whole number", with(couponRow(), "release_condition", "x"),
         [](const CouponDto& c) { EXPECT_EQ(c.releaseConditionRM, std::nullopt); }},
        {"numeric column that is not a number", with(couponRow(), "max_discount_amount", "abc"),
         [](const CouponDto& c) { EXPECT_EQ(c.maxDiscountAmountRM, std::nullopt); }},
        {"whole amount", with(with(couponRow(), "coupon_type", 2), "discount_amount", "155"),
         [](const CouponDto& c) {
             EXPECT_EQ(c.discountAmount(), 155.0);
             // A whole amount is written without a decimal part: 155.0 gives "155", not "155.0".
             EXPECT_EQ(toJson(c)["discount_amount"], "155");
         }},
        {"null day list reads empty", with(couponRow(), "day_of_week_used", nullptr),
         [](const CouponDto& c) { EXPECT_EQ(c.dayOfWeekRM, std::vector<CouponDayOfWeek>{}); }},
        {"absent day list reads empty", with(couponRow(), "day_of_week_used", absent),
         [](const CouponDto& c) { EXPECT_EQ(c.dayOfWeekRM, std::vector<CouponDayOfWeek>{}); }},
        {"blanks around day codes", with(couponRow(), "day_of_week_used", " 1 ,2"),
         [](const CouponDto& c) {
             EXPECT_EQ(c.dayOfWeekRM, (std::vector{CouponDayOfWeek::tue, CouponDayOfWeek::wed}));
         }},
        {"repeated days stay", with(couponRow(), "day_of_week_used", "3, 3"),
         [](const CouponDto& c) {
             // The day list is not a set: "3, 3" gives Thursday twice, and order and duplicates
             // are kept.
             EXPECT_EQ(c.dayOfWeekRM, (std::vector{CouponDayOfWeek::thu, CouponDayOfWeek::thu}));
         }},
        {"multiple product set", with(couponRow(), "is_multiple_product", true),
         [](const CouponDto& c) { EXPECT_TRUE(c.isMultipleProductRM); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(fromJson<CouponDto>(c.row));
    }
}

// A bad row must fail with one particular error class, so a change that merely swaps one error for
// another is caught too.
TEST(CouponDto, RejectsRowsThatDoNotRead) {
    enum Refusal { type, format, argument };
    struct Case {
        const char* name;
        Json row;
        Refusal kind;
    };
    // A missing, null or wrongly typed value gives a type error, text that cannot be parsed a
    // format error, and a readable code outside its table an argument error. The type code departs
    // from this: the text "percentage" gives a type error, just as null does. An empty day text is
    // refused like the empty segment in "1,,2", although a null day column reads as an empty list.
    const Case cases[] = {
        {"type code outside the table", with(couponRow(), "coupon_type", 3), argument},
        {"no type code", with(couponRow(), "coupon_type", nullptr), type},
        {"type code not a number", with(couponRow(), "coupon_type", "percentage"), type},
        {"status code outside the table", with(couponRow(), "status", "7"), argument},
        {"release condition outside the table", with(couponRow(), "release_condition", 9), argument},
        {"no amount", with(couponRow(), "discount_amount", absent), type},
        {"amount not a number", with(couponRow(), "discount_amount", "12,5"), format},
        {"day code 7", with(couponRow(), "day_of_week_used", "7"), argument},
        {"empty day text", with(couponRow(), "day_of_week_used", ""), format},
        {"empty day segment", with(couponRow(), "day_of_week_used", "1,,2"), format},
        {"product list absent", with(couponRow(), "applicable_products", absent), type},
        {"product list not a list", with(couponRow(), "applicable_products", R"({"a":1})"), type},
        {"product list not JSON", with(couponRow(), "applicable_stores", "[1,"), format},
        {"no code", with(couponRow(), "code", absent), type},
        {"no multiple-use flag", with(couponRow(), "is_multiple_use", nullptr), type},
        {"unreadable date", with(couponRow(), "use_to_date", "31/03/2024"), format},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            fromJson<CouponDto>(c.row);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "read must fail";
        } catch (const RecordTypeError&) {
            EXPECT_EQ(c.kind, type);
        } catch (const RecordFormatError&) {
            EXPECT_EQ(c.kind, format);
        } catch (const RecordArgumentError& e) {
            EXPECT_EQ(c.kind, argument);
            // The message is checked as well: an argument error has to contain the word
            // "supported".
            EXPECT_NE(std::string(e.what()).find("supported"), std::string::npos);
        }
    }
}

TEST(CouponDto, AFaceValueThePricingCannotApplyIsRefused) {
    // Read from a `coupons` row and from a stored coupon use alike.
    struct Case {
        int typeCode;
        const char* discountAmount;
        bool applies;
    };
    // A percentage may run from 0 to 100 with both ends included, so 100 reads and 100.5 does not.
    // An amount may not be negative, and its upper limit lies between 9.2e18 and 9.3e18; 2^63,
    // about 9.22e18, falls in that gap. The 1e300 cases are finite doubles far beyond either
    // limit.
    const Case cases[] = {
        {1, "0", true},       {1, "12.5", true},    {1, "100", true},    {1, "100.5", false}, {1, "-1", false},
        {1, "1e300", false},  {1, "-1e300", false}, {2, "0", true},      {2, "150", true},    {2, "9.2e18", true},
        {2, "9.3e18", false}, {2, "-150", false},   {2, "1e300", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.typeCode) + " " + c.discountAmount);
        const Json row = with(with(couponRow(), "coupon_type", c.typeCode), "discount_amount", c.discountAmount);
        // Columns left out here, such as `order_id` and the product list, may be missing from a
        // stored use. The type code goes in as a number because this reader does not accept it as
        // text.
        const Json link{{"coupon_code", "C1"},
                        {"cart_index", 0},
                        {"coupon_type", c.typeCode},
                        {"discount_amount", c.discountAmount},
                        {"name", "n"},
                        {"sub_name", "s"}};
        if (c.applies) {
            EXPECT_NO_THROW(fromJson<CouponDto>(row));
            EXPECT_NO_THROW(fromJson<CouponOrderLinkDto>(link));
            continue;
        }
        // Each reader gets its own `try`, so a refusal by the first does not keep the second from
        // being tested. The lambdas capture `row` and `link` by reference and run within the same
        // iteration, while both still exist.
        for (const auto& read : std::vector<std::function<void()>>{[&] { fromJson<CouponDto>(row); },
                                                                   [&] { fromJson<CouponOrderLinkDto>(link); }}) {
            try {
                read();
                ADD_FAILURE() << "a coupon that cannot be applied was read";
            } catch (const RecordArgumentError& e) {
                // The error has to name the column at fault, and the full message is printed if it
                // does not.
                EXPECT_NE(std::string(e.what()).find("discount_amount"), std::string::npos) << e.what();
            }
        }
    }
}

TEST(CouponDto, DerivedValuesOfBothKinds) {
    CouponDto percentage;
    percentage.couponTypeRM = CouponType::percentage;
    percentage.discountAmountRM = 12.5;
    // The fraction is dropped, not rounded up: 12.5 gives 12.
    EXPECT_EQ(percentage.percentage(), 12);
    // This is the share of the price that is left, to two decimals: 0.88, not the 0.875 that 12.5
    // percent would give unrounded. The comparison is exact, so the result must be the very double
    // that 0.88 denotes.
    EXPECT_EQ(percentage.floatPercentage(), 0.88);
    EXPECT_EQ(percentage.amount(), std::nullopt);
    EXPECT_TRUE(percentage.isPercentageCoupon());
    EXPECT_FALSE(percentage.isAmountCoupon());

    CouponDto amount;
    amount.couponTypeRM = CouponType::amount;
    amount.discountAmountRM = 300;
    EXPECT_EQ(amount.amount(), 300.0);
    EXPECT_EQ(amount.percentage(), std::nullopt);
    EXPECT_TRUE(amount.isAmountCoupon());
    // Asking for the wrong kind has two outcomes: `percentage()` answers with no value, while
    // `floatPercentage()` throws.
    EXPECT_THROW(amount.floatPercentage(), NullValueError);
}

TEST(CouponDto, DateRangesAndImage) {
    CouponDto coupon;
    // The usage period has no fallback: without its dates the call throws, unlike the valid period
    // below.
    EXPECT_THROW(coupon.usageTimeRange(), NullValueError);
    const auto now = DateTime::local(2024, 5, 1, 10, 0);
    // A missing end of the valid period is replaced by the time passed in, so with neither date
    // set the range is `now` to `now`. Once the end date is set, only the start falls back.
    EXPECT_EQ(coupon.validTimeRange(now), (DateTimeRange{now, now}));
    coupon.validToDateRM = DateTime::local(2024, 12, 31);
    EXPECT_EQ(coupon.validTimeRange(now), (DateTimeRange{now, *coupon.validToDateRM}));
    coupon.useFromDateRM = DateTime::local(2024, 3, 1);
    coupon.useToDateRM = DateTime::local(2024, 3, 31);
    EXPECT_EQ(coupon.usageTimeRange(), (DateTimeRange{*coupon.useFromDateRM, *coupon.useToDateRM}));

    coupon.setImageUrl("https://img/1.png");
    EXPECT_EQ(coupon.urlImage, "https://img/1.png");
    // The image address set here is a value in memory and not a column, so it must not reach the
    // written row.
    EXPECT_FALSE(toJson(coupon).contains("url_image"));
}

TEST(CouponDto, DayListWrittenSoItReadsBack) {
    CouponDto coupon = fromJson<CouponDto>(couponRow());
    // Runs once with no list at all and once with an empty list; both have to be written alike.
    for (const auto& days : {std::optional<std::vector<CouponDayOfWeek>>{},
                             std::optional<std::vector<CouponDayOfWeek>>{std::vector<CouponDayOfWeek>{}}}) {
        coupon.dayOfWeekRM = days;
        const Json written = toJson(coupon);
        // Writing an empty text instead would produce a row that the reader refuses with a format
        // error.
        EXPECT_TRUE(written["day_of_week_used"].is_null());
        // Null comes back as an empty list in both rounds, so the difference between "no list" and
        // "empty list" does not survive storage.
        EXPECT_EQ(fromJson<CouponDto>(written).dayOfWeekRM, std::vector<CouponDayOfWeek>{});
    }
    EXPECT_EQ(enumName(CouponStatus::active), "CouponStatus.active");
    EXPECT_EQ(enumName(CouponDayOfWeek::mon), "CouponDayOfWeek.mon");
}

TEST(OrderDetailCouponDto, FillsTheRestWithFixedValuesAndShowsMarkers) {
    CouponOrderLinkDto use;
    use.applicableProductsRM = {"A"};
    use.couponCodeRM = "C1";
    use.couponTypeRM = CouponType::amount;
    use.couponValueRM = 150;
    use.discountAmountRM = 150;
    use.nameRM = "150円引き";
    const OrderDetailCouponDto coupon(use);
    EXPECT_EQ(coupon.couponValue, 150);
    // A stored use has no such condition to pass on, so the limits become 0.0 and not an empty
    // optional.
    EXPECT_EQ(coupon.amountConditionRM, 0.0);
    EXPECT_EQ(coupon.maxDiscountAmountRM, 0.0);
    EXPECT_EQ(coupon.releaseConditionRM, CouponReleaseCondition::unconditional);
    EXPECT_EQ(coupon.statusRM, CouponStatus::active);
    EXPECT_TRUE(coupon.dayOfWeekRM->empty());
    EXPECT_FALSE(coupon.isMultipleProductRM);
    // The discount and total cells hold a fixed marker text, not the 150 of this coupon, and
    // `code` and `price` are empty texts.
    EXPECT_EQ(coupon.getRows().dump(),
              R"({"name":"150円引き","code":"","price":"","quantity":1,"discount":"get_from_service",)"
              R"("total_bill":"get_from_service"})");
}

TEST(CouponOrderLinkDto, RoundTripAndItsOwnReadingRules) {
    // `store_id` is given as 2.0 to show that a whole floating-point number is accepted; it is
    // held and written as the integer 2. The two applicable-list columns are left out.
    const Json row{
        {"coupon_code", "C1"}, {"order_id", "o-1"},         {"product_code", "P"},      {"store_id", 2.0},
        {"id", "l-1"},         {"cart_index", 0},           {"coupon_type", 2},         {"discount_amount", "150"},
        {"name", "n"},         {"sub_name", "s"},           {"use_from_date", nullptr}, {"use_to_date", nullptr},
        {"coupon_value", 150}, {"is_multiple_use", nullptr}};
    const auto link = fromJson<CouponOrderLinkDto>(row);
    EXPECT_EQ(link.couponType(), CouponType::amount);
    EXPECT_EQ(link.storeIdRM, 2);
    // A missing list reads as empty and is written as "[]", which is why 14 columns go in and 16
    // come out.
    EXPECT_TRUE(link.applicableProductsRM.empty());
    EXPECT_EQ(toJson(link).dump(),
              R"({"coupon_code":"C1","order_id":"o-1","product_code":"P","store_id":2,"id":"l-1",)"
              R"("cart_index":0,"coupon_type":2,"discount_amount":"150","name":"n","sub_name":"s",)"
              R"("use_from_date":null,"use_to_date":null,"coupon_value":150,"is_multiple_use":null,)"
              R"("applicable_products":"[]","applicable_stores":"[]"})");
    EXPECT_EQ(fields<CouponOrderLinkDto>().size(), 16u);

    Json textType = row;
    textType["coupon_type"] = "2";
    // The coupon row reader accepts "2" as a type code, but a stored use must hold a number.
    EXPECT_THROW(fromJson<CouponOrderLinkDto>(textType), RecordTypeError);
    // Another program may store a link without a sub name: it is read as none.
    for (const bool erased : {false, true}) {
        Json noSubName = row;
        if (erased) {
            noSubName.erase("sub_name");
        } else {
            noSubName["sub_name"] = nullptr;
        }
        const auto read = fromJson<CouponOrderLinkDto>(noSubName);
        EXPECT_EQ(read.subNameRM, std::nullopt);
        // The key is still written, with null, even when the row that was read did not have it.
        EXPECT_TRUE(toJson(read)["sub_name"].is_null());
    }
}

// What a sale stores of its coupon is what its history shows again.
TEST(CouponTerms, EveryTermOfAUsedCouponComesBackFromItsStoredUse) {
    CouponDto coupon;
    coupon.codeRM = "C9";
    coupon.couponTypeRM = CouponType::amount;
    coupon.discountAmountRM = 120;
    coupon.nameRM = "120円引き";
    coupon.subNameRM = "春";
    coupon.useFromDateRM = DateTime::local(2024, 3, 1, 0, 0, 0);
    coupon.useToDateRM = DateTime::local(2024, 3, 31, 23, 59, 59);
    // False is the telling value here: a use without the flag reads as true, so a flag lost on the
    // way would show up below.
    coupon.isMultipleUseRM = false;
    coupon.applicableProductsRM = {"4901234567894"};
    coupon.storeCodes = {"S1", "S2"};

    CouponOrderLinkDto use;
    writeCouponTerms(coupon, use);
    // Going through JSON and not straight from `use` to the shown coupon also catches a term that
    // is copied but not written or read.
    const Json stored = toJson(use);
    EXPECT_EQ(stored["coupon_code"], "C9");
    // The store list must have the same stored form in a use as in a coupon row.
    EXPECT_EQ(stored["applicable_stores"], toJson(coupon)["applicable_stores"]);

    const OrderDetailCouponDto shown(fromJson<CouponOrderLinkDto>(stored), "o-1");
    EXPECT_EQ(shown.codeRM, coupon.codeRM);
    EXPECT_EQ(shown.couponTypeRM, coupon.couponTypeRM);
    EXPECT_EQ(shown.discountAmountRM, coupon.discountAmountRM);
    EXPECT_EQ(shown.nameRM, coupon.nameRM);
    EXPECT_EQ(shown.subNameRM, coupon.subNameRM);
    EXPECT_EQ(shown.useFromDateRM, coupon.useFromDateRM);
    EXPECT_EQ(shown.useToDateRM, coupon.useToDateRM);
    EXPECT_EQ(shown.isMultipleUseRM, coupon.isMultipleUseRM);
    EXPECT_EQ(shown.applicableProductsRM, coupon.applicableProductsRM);
    EXPECT_EQ(shown.storeCodes, coupon.storeCodes);
    // The invoice id does not come from the coupon: it is the second constructor argument.
    EXPECT_EQ(shown.invoiceIdRM, "o-1");

    // A use stored without the flag (older rows) reads as a coupon of many uses.
    use.isMultipleUseRM.reset();
    EXPECT_TRUE(OrderDetailCouponDto(use).isMultipleUseRM);
}

}  // namespace
}  // namespace pos
