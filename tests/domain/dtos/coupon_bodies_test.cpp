/*
 * Checks the coupon messages exchanged with the server and their conversion into the register's
 * own records. An issued coupon is read into ResponseCouponDto and then turned into a CouponDto by
 * fromResponse; in the other direction, RequestMakeCouponDto is built from a paid order, its cart
 * and an optional member. Most tests start from the same valid coupon and change only the keys
 * under test, so a failure points at those keys. Reading and conversion refuse different things,
 * and the error tests keep the two steps apart.
 */
#include <gtest/gtest.h>

#include "../../domain/pricing/cart_fixtures.h"
#include "domain/core/null_value_error.h"
#include "domain/core/record.h"
#include "domain/dtos/coupon_dto.h"
#include "domain/dtos/customer_dto.h"
#include "domain/dtos/order_dto.h"
#include "domain/dtos/request_make_coupon_dto.h"
#include "domain/dtos/response_coupon_dto.h"
#include "domain/dtos/response_used_coupon_dto.h"

namespace pos {
namespace {

// A valid answer with deliberately loose values: a whole number written as 77.0, a limit with a
// fraction, a stray space in the day list, and dates both with and without a zone. Callers get a
// fresh object and can change it freely.
Json issuedCoupon() {
    return Json{{"id", 77.0},
                {"discountAmount", nullptr},
                {"discountPercent", 15},
                {"barcode", "12345678901234567"},
                {"validFromDate", "2024-03-01T00:00:00.000Z"},
                {"validToDate", "2024-03-31 23:59:59"},
                {"useDate", nullptr},
                {"customerId", "12"},
                {"createdAt", "2024-03-01T00:00:00Z"},
                {"updatedAt", "2024-03-01T00:00:00Z"},
                {"invoiceId", nullptr},
                {"maxAmountDiscount", 500.7},
                {"amountInvoiceCondition", nullptr},
                {"dayOfWeekUsed", " 1, 2"},
                {"applicableProducts", {"4901234567894"}},
                {"applicableStores", nullptr},
                {"isMultipleUse", false},
                {"content", "spring"},
                {"status", "active"},
                {"discountType", "percentage"},
                {"invoiceUsedId", nullptr},
                {"releaseCondition", nullptr},
                {"name", "15% off"}};
}

// Sets the discount type together with both face values, because which value applies and whether
// it is allowed depend on all three. Passing nullptr leaves the key in place with a null value.
Json issuedWithFaceValue(const char* discountType, Json discountAmount, Json discountPercent) {
    Json issued = issuedCoupon();
    issued["discountType"] = discountType;
    issued["discountAmount"] = std::move(discountAmount);
    issued["discountPercent"] = std::move(discountPercent);
    return issued;
}

TEST(ResponseCouponDto, ReadsAnIssuedCouponByTheServerNames) {
    const auto coupon = fromJson<ResponseCouponDto>(issuedCoupon());
    // Whole-number fields accept numbers with a decimal point: 77.0 reads as 77, and the limit of
    // 500.7 further down is cut to 500, not rounded to 501.
    EXPECT_EQ(coupon.id, 77);
    EXPECT_EQ(coupon.discountAmount, std::nullopt);
    EXPECT_EQ(coupon.discountPercent, 15);
    EXPECT_EQ(coupon.maxAmountDiscount, 500);
    // The days arrive as one text of comma-separated codes, where 1 is Tuesday and 2 is Wednesday.
    // The space before the first code is ignored and is gone when the list is written again.
    EXPECT_EQ(coupon.dayOfWeekUsed, (std::vector<CouponDayOfWeek>{CouponDayOfWeek::tue, CouponDayOfWeek::wed}));
    EXPECT_EQ(coupon.status, CouponStatus::active);
    EXPECT_EQ(coupon.discountType, CouponType::percentage);
    EXPECT_EQ(coupon.releaseCondition, std::nullopt);
    // A date without a zone is taken as local time, so it is written back without a Z.
    EXPECT_EQ(coupon.validToDate, DateTime::local(2024, 3, 31, 23, 59, 59));

    const Json written = toJson(coupon);
    EXPECT_EQ(written["status"], "active");
    EXPECT_EQ(written["discountType"], "percentage");
    EXPECT_EQ(written["dayOfWeekUsed"], "1, 2");
    EXPECT_EQ(written["validToDate"], "2024-03-31T23:59:59.000");
    EXPECT_EQ(fromJson<ResponseCouponDto>(written), coupon);
}

TEST(ResponseCouponDto, RefusesWhatDoesNotRead) {
    struct Case {
        const char* name;
        const char* key;
        Json value;
        std::string message;  // empty: any message
    };
    // Null stands for an absent value here, and status and barcode do not allow it. All three
    // enumerations share the same "unknown status string" wording, even for a discount type. In
    // the day list, 7 is out of range and the empty piece in "1,,2" is an error rather than being
    // skipped.
    const Case cases[] = {
        {"unknown status", "status", "expired", "unknown status string: expired"},
        {"unknown discount type", "discountType", "free", "unknown status string: free"},
        {"unknown release condition", "releaseCondition", "birthday", "unknown status string: birthday"},
        {"status absent", "status", nullptr, ""},
        {"barcode absent", "barcode", nullptr, ""},
        {"day code out of range", "dayOfWeekUsed", "7", ""},
        {"day chunk not a number", "dayOfWeekUsed", "1,,2", ""},
        {"product list with a number", "applicableProducts", Json::array({1}), ""},
        {"date that does not parse", "validFromDate", "someday", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json map = issuedCoupon();
        map[c.key] = c.value;
        // A plain try block is used because the message has to be compared as well. ADD_FAILURE is
        // reached only if the read succeeds, and an exception of an unrelated type escapes and
        // fails the test.
        try {
            fromJson<ResponseCouponDto>(map);
            ADD_FAILURE() << "read";
        } catch (const RecordReadError& e) {
            if (!c.message.empty()) {
                EXPECT_EQ(std::string(e.what()), c.message);
            }
        }
    }
}

TEST(RequestMakeCouponDto, WritesTheKeysInOrderWithNullForNoMember) {
    // The absent customer is written as an explicit null, so the key is there whether or not the
    // sale had a member.
    RequestMakeCouponDto request{1200, "0b7c-uuid", {{"4901", 2}, {"4902", 1}}, "S01", std::nullopt};
    EXPECT_EQ(toJson(request).dump(),
              R"({"invoiceAmount":1200,"invoiceId":"0b7c-uuid","productList":[{"productCode":"4901","quantity":2},)"
              R"({"productCode":"4902","quantity":1}],"storeCode":"S01","customerId":null})");
    request.customerId = "-1";
    EXPECT_EQ(toJson(request)["customerId"], "-1");
}

TEST(RequestMakeCouponDto, BuiltFromAPaidSaleListsItsProductRows) {
    OrderDto order;
    order.uuidRM = "0b7c-uuid";
    order.finalBillRM = 2590;
    order.storeCodeRM = "S01";
    // Coupon rows sit between the products, so the test notices if they are sent as products or if
    // they disturb the order. The product list holds just the three product rows in cart order,
    // with their own quantities of 2, 1 and 1.
    const Cart cart = testing::numbered(
        {testing::couponFor(1, testing::percent(10)), testing::plain(testing::product(1000, 10, "4901"), 2),
         testing::couponFor(3, testing::yenOff(50)), testing::strategy(800, testing::product(1000, 8, "4902")),
         testing::changed(testing::product(500, 8, "4903"), 100)});
    CustomerDto member;
    member.idRM = 42;
    // The member's numeric id 42 is sent as the text "42", and the invoice amount matches the
    // order's final bill of 2590.
    EXPECT_EQ(toJson(RequestMakeCouponDto::fromOrder(order, cart, &member)).dump(),
              R"({"invoiceAmount":2590,"invoiceId":"0b7c-uuid","productList":[{"productCode":"4901","quantity":2},)"
              R"({"productCode":"4902","quantity":1},{"productCode":"4903","quantity":1}],"storeCode":"S01",)"
              R"("customerId":"42"})");
}

TEST(RequestMakeCouponDto, AbsentValuesOfTheSaleAndTheMember) {
    const CustomerDto memberWithoutId;
    struct Case {
        const char* name;
        const CustomerDto* member;
        Json customerId;
    };
    // No member and a member without an id are different requests: the first sends null, the
    // second the text "-1".
    const Case cases[] = {{"no member", nullptr, nullptr}, {"member without an id", &memberWithoutId, "-1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Json request = toJson(RequestMakeCouponDto::fromOrder(OrderDto{}, Cart{}, c.member));
        EXPECT_EQ(request["customerId"], c.customerId);
        // Absent values of the order are sent as 0 or empty text, and an empty cart as an empty
        // list. The customer is the only one of these keys that can be null.
        EXPECT_EQ(request["invoiceAmount"], 0);
        EXPECT_EQ(request["invoiceId"], "");
        EXPECT_EQ(request["storeCode"], "");
        EXPECT_EQ(request["productList"], Json::array());
    }
}

TEST(CouponDtoFromResponse, CarriesTheIssuedCouponIntoTheRegistersRecord) {
    const CouponDto coupon = CouponDto::fromResponse(fromJson<ResponseCouponDto>(issuedCoupon()));
    EXPECT_EQ(coupon.idRM, 77);
    EXPECT_EQ(coupon.codeRM, "12345678901234567");
    EXPECT_EQ(coupon.nameRM, "15% off");
    EXPECT_EQ(coupon.subNameRM, "");
    EXPECT_EQ(coupon.couponTypeRM, CouponType::percentage);
    // One field holds the face value for both kinds of coupon, so 15 means percent here only
    // because couponTypeRM says so. The two must be read together.
    EXPECT_EQ(coupon.discountAmountRM, 15.0);
    EXPECT_EQ(coupon.maxDiscountAmountRM, 500.0);
    // The server sent null for the release condition; the register's record turns that into an
    // explicit unconditional.
    EXPECT_EQ(coupon.releaseConditionRM, CouponReleaseCondition::unconditional);
    EXPECT_EQ(coupon.amountConditionRM, std::nullopt);
    // The server sends a single period, which fills both the use dates and the valid dates. The
    // start was sent with a Z and stays a UTC time, while the end had no zone and is local.
    EXPECT_EQ(coupon.useFromDateRM, DateTime::utc(2024, 3, 1));
    EXPECT_EQ(coupon.validFromDateRM, coupon.useFromDateRM);
    EXPECT_EQ(coupon.useToDateRM, DateTime::local(2024, 3, 31, 23, 59, 59));
    EXPECT_EQ(coupon.validToDateRM, coupon.useToDateRM);
    EXPECT_FALSE(coupon.isMultipleUseRM);
    EXPECT_EQ(coupon.contentRM, "spring");
    EXPECT_EQ(coupon.statusRM, CouponStatus::active);
    EXPECT_EQ(coupon.customerIdRM, "12");
    EXPECT_EQ(coupon.invoiceIdRM, "");
    EXPECT_EQ(coupon.dayOfWeekRM, (std::vector<CouponDayOfWeek>{CouponDayOfWeek::tue, CouponDayOfWeek::wed}));
    EXPECT_EQ(coupon.applicableProductsRM, std::vector<std::string>{"4901234567894"});
    EXPECT_TRUE(coupon.storeCodes.empty());
    EXPECT_EQ(coupon.urlImage, std::nullopt);
    EXPECT_EQ(coupon.remoteImageUrlRM, std::nullopt);
    EXPECT_FALSE(coupon.isMultipleProductRM);

    // What is stored reads back as the same coupon.
    const CouponDto stored = fromJson<CouponDto>(toJson(coupon));
    // Compares the written forms, so every stored key must survive being saved and read again.
    EXPECT_EQ(toJson(stored), toJson(coupon));
}

TEST(CouponDtoFromResponse, AbsentValuesTakeTheirDefaults) {
    struct Case {
        const char* name;
        const char* discountType;
        Json discountAmount, discountPercent;
        double faceValue;
    };
    // An amount takes precedence over a percentage when both are sent: 200 and 15 give 200.0. With
    // neither, the face value is 0.0 and the coupon is still accepted.
    const Case cases[] = {
        {"percent only", "percentage", nullptr, 15, 15.0},
        {"neither", "percentage", nullptr, nullptr, 0.0},
        {"both: the amount wins", "amount", 200, 15, 200.0},
        {"amount only", "amount", 300, nullptr, 300.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Json issued = issuedWithFaceValue(c.discountType, c.discountAmount, c.discountPercent);
        EXPECT_EQ(CouponDto::fromResponse(fromJson<ResponseCouponDto>(issued)).discountAmountRM, c.faceValue);
    }

    Json bare = issuedCoupon();
    for (const char* key :
         {"name", "customerId", "maxAmountDiscount", "dayOfWeekUsed", "applicableProducts", "isMultipleUse"}) {
        bare[key] = nullptr;
    }
    bare["amountInvoiceCondition"] = 3000;
    bare["releaseCondition"] = "invoice";
    const CouponDto coupon = CouponDto::fromResponse(fromJson<ResponseCouponDto>(bare));
    EXPECT_EQ(coupon.nameRM, "");
    EXPECT_EQ(coupon.customerIdRM, "");
    EXPECT_EQ(coupon.maxDiscountAmountRM, 0.0);
    // Lists are not all treated alike: missing products become an empty list, but missing days
    // stay absent. Code that uses the days has to handle both an absent list and a filled one.
    EXPECT_EQ(coupon.dayOfWeekRM, std::nullopt) << "no days stays no days";
    EXPECT_TRUE(coupon.applicableProductsRM.empty());
    EXPECT_FALSE(coupon.isMultipleUseRM);
    EXPECT_EQ(coupon.amountConditionRM, 3000.0);
    EXPECT_EQ(coupon.releaseConditionRM, CouponReleaseCondition::invoice);
}

TEST(CouponDtoFromResponse, AnIssuedCouponWithoutDiscountTypeIsRefused) {
    Json issued = issuedCoupon();
    issued["discountType"] = nullptr;
    // The read stands outside the EXPECT_THROW, which shows that a missing discount type is
    // accepted when reading and refused only by the conversion.
    const auto read = fromJson<ResponseCouponDto>(issued);
    EXPECT_THROW(CouponDto::fromResponse(read), NullValueError);
}

TEST(CouponDtoFromResponse, AnIssuedCouponWhoseFaceValueCannotApplyIsRefused) {
    struct Case {
        const char* name;
        const char* discountType;
        Json discountAmount, discountPercent;
    };
    // A percentage has to lie between 0 and 100, and an amount must not be negative. In the third
    // case only an amount of 300 is sent with the type percentage; the amount is taken as the face
    // value and then fails as 300 percent.
    const Case cases[] = {
        {"percent above 100", "percentage", nullptr, 1000},
        {"negative percent", "percentage", nullptr, -5},
        {"amount read as a percent", "percentage", 300, nullptr},
        {"negative amount", "amount", -150, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Json issued = issuedWithFaceValue(c.discountType, c.discountAmount, c.discountPercent);
        EXPECT_THROW(CouponDto::fromResponse(fromJson<ResponseCouponDto>(issued)), RecordArgumentError);
    }
}

TEST(ResponseUsedCouponDto, AllThreeKeysAreRequired) {
    const auto item =
        fromJson<ResponseUsedCouponDto>(Json{{"barCode", "C1"}, {"available", false}, {"message", "used"}});
    EXPECT_EQ(item, (ResponseUsedCouponDto{"C1", false, "used"}));
    EXPECT_EQ(toJson(item).dump(), R"({"barCode":"C1","available":false,"message":"used"})");
    // A missing available flag is an error and does not default to false, so an incomplete answer
    // is not mistaken for a used coupon.
    EXPECT_THROW(fromJson<ResponseUsedCouponDto>(Json{{"barCode", "C1"}, {"message", "m"}}), RecordTypeError);
}

}  // namespace
}  // namespace pos
