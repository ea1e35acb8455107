/*
 * Checks how coupon bodies are read from and written to JSON. A complete issued coupon serves as
 * the base: one test reads it, writes it and reads it again, another spoils one key at a time and
 * expects a read error. The request for a new coupon is compared as text, which also fixes the
 * order of its keys. The reply about used coupons must hold each of its keys.
 */
#include <gtest/gtest.h>

#include "domain/core/record.h"
#include "infrastructure/dtos/request_make_coupon_dto.h"
#include "infrastructure/dtos/response_coupon_dto.h"
#include "infrastructure/dtos/response_used_coupon_dto.h"

namespace pos {
namespace {

// A body that reads without error, with null where the coupon has no value. It is built anew on
// each call, so a test may change its copy.
Json issuedCoupon() {
    // Some values are deliberately uneven: a whole number written as 77.0, an amount with a
    // fraction, a date without a zone and a day list with stray spaces.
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

TEST(ResponseCouponDto, ReadsAnIssuedCouponByTheServerNames) {
    const auto coupon = fromJson<ResponseCouponDto>(issuedCoupon());
    EXPECT_EQ(coupon.id, 77);
    EXPECT_EQ(coupon.discountAmount, std::nullopt);
    EXPECT_EQ(coupon.discountPercent, 15);
    // The fraction is cut off, not rounded: 500.7 gives 500, not 501.
    EXPECT_EQ(coupon.maxAmountDiscount, 500);
    // The text " 1, 2" is split at the comma and the spaces are ignored; code 1 is tue and code 2
    // is wed.
    EXPECT_EQ(coupon.dayOfWeekUsed, (std::vector<CouponDayOfWeek>{CouponDayOfWeek::tue, CouponDayOfWeek::wed}));
    EXPECT_EQ(coupon.status, CouponStatus::active);
    EXPECT_EQ(coupon.discountType, CouponType::percentage);
    EXPECT_EQ(coupon.releaseCondition, std::nullopt);
    // A date without a zone is taken as local time, also with a space in place of the "T".
    EXPECT_EQ(coupon.validToDate, DateTime::local(2024, 3, 31, 23, 59, 59));

    const Json written = toJson(coupon);
    EXPECT_EQ(written["status"], "active");
    EXPECT_EQ(written["discountType"], "percentage");
    EXPECT_EQ(written["dayOfWeekUsed"], "1, 2");
    EXPECT_EQ(written["validToDate"], "2024-03-31T23:59:59.000");
    // The written form differs from the body that was read, as in the day list and the dates, yet
    // it must read back to an equal coupon.
    EXPECT_EQ(fromJson<ResponseCouponDto>(written), coupon);
}

TEST(ResponseCouponDto, RefusesWhatDoesNotRead) {
    struct Case {
        const char* name;
        const char* key;
        Json value;
        std::string message;  // empty: any message
    };
    // A null value stands for an absent key. The three unknown names give the same wording,
    // whichever field they come from. In "1,,2" the chunk between the commas is empty and so not a
    // number.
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
        // A fresh body for each case, so only the one key can cause the error.
        Json map = issuedCoupon();
        map[c.key] = c.value;
        // Only a RecordReadError counts as a refusal; an exception of an unrelated type leaves the
        // loop and fails the test.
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
    RequestMakeCouponDto request{1200, "0b7c-uuid", {{"4901", 2}, {"4902", 1}}, "S01", std::nullopt};
    // The raw strings join into one text. Comparing dumps rather than parsed values makes the key
    // order count.
    EXPECT_EQ(toJson(request).dump(),
              R"({"invoiceAmount":1200,"invoiceId":"0b7c-uuid","productList":[{"productCode":"4901","quantity":2},)"
              R"({"productCode":"4902","quantity":1}],"storeCode":"S01","customerId":null})");
    // The text "-1" is passed on as it is; only a missing value becomes null.
    request.customerId = "-1";
    EXPECT_EQ(toJson(request)["customerId"], "-1");
}

TEST(ResponseUsedCouponDto, AllThreeKeysAreRequired) {
    const auto item = fromJson<ResponseUsedCouponDto>(Json{{"barCode", "C1"}, {"available", false}, {"message", "used"}});
    EXPECT_EQ(item, (ResponseUsedCouponDto{"C1", false, "used"}));
    EXPECT_EQ(toJson(item).dump(), R"({"barCode":"C1","available":false,"message":"used"})");
    // Here "available" is left out. The false above shows that a value of false is not taken for a
    // missing key.
    EXPECT_THROW(fromJson<ResponseUsedCouponDto>(Json{{"barCode", "C1"}, {"message", "m"}}), RecordTypeError);
}

}  // namespace
}  // namespace pos
