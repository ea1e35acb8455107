/*
 * Checks the order in which coupons are applied, first through the sorted list and then through
 * the comparison behind the rule. Percentages come before amounts whatever their size, the larger
 * value goes first within a kind, and equal ones keep the order they were given in. The list tests
 * compare coupon codes, so each coupon in a case carries its own.
 */
#include "domain/pricing/sorting_coupon.h"

#include <gtest/gtest.h>

#include "domain/pricing/cart_fixtures.h"

namespace pos {
namespace {

using namespace pos::testing;

std::vector<std::string> codes(const CouponList& coupons) {
    std::vector<std::string> out;
    for (const auto& c : coupons) out.push_back(c->code());
    return out;
}

TEST(SortingCoupon, PercentagesFirstThenAmountsLargestFirstAndStable) {
    struct Case {
        const char* name;
        CouponList given;
        std::vector<std::string> expected;
    };
    // Percentages are compared by their whole part, so 9.9 and 9.1 both rank as 9 and stay in the
    // given order behind 10. Amounts are compared with their fraction: 100.5 goes ahead of 100.
    const Case cases[] = {
        {"mixed kinds",
         {coupon(CouponType::percentage, 5, "5%"), coupon(CouponType::amount, 100, "100"),
          coupon(CouponType::percentage, 20, "20%"), coupon(CouponType::amount, 300, "300")},
         {"20%", "5%", "300", "100"}},
        {"equal percentages keep their order",
         {coupon(CouponType::percentage, 10, "first"), coupon(CouponType::amount, 50, "amount"),
          coupon(CouponType::percentage, 10, "second")},
         {"first", "second", "amount"}},
        {"equal amounts keep their order",
         {coupon(CouponType::amount, 100, "a"), coupon(CouponType::amount, 100.5, "b"),
          coupon(CouponType::amount, 100, "c")},
         {"b", "a", "c"}},
        {"a percentage ranks by its whole number",
         {coupon(CouponType::percentage, 9.9, "9.9"), coupon(CouponType::percentage, 10, "10"),
          coupon(CouponType::percentage, 9.1, "9.1")},
         {"10", "9.9", "9.1"}},
        {"nothing to sort", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Holds the same coupon pointers in the given order, so the last check fails if the sort
        // rearranges its input.
        const CouponList before = c.given;
        EXPECT_EQ(codes(SortingCoupon::sortByPercentageThenAmount(c.given)), c.expected);
        EXPECT_EQ(c.given, before);
    }
}

TEST(SortingCoupon, FormulaSignsFollowTheRules) {
    struct Case {
        const char* name;
        std::shared_ptr<const CouponDto> a, b;
        int sign;
    };
    const Case cases[] = {
        {"percentage before amount", percent(1), yenOff(1000), -1},
        {"amount after percentage", yenOff(1000), percent(1), 1},
        {"larger percentage first", percent(20), percent(10), -1},
        {"smaller percentage after", percent(10), percent(20), 1},
        {"same whole percentage", percent(10.2), percent(10.8), 0},
        {"larger amount first", yenOff(300), yenOff(100), -1},
        {"same amount", yenOff(100), yenOff(100), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the sign of the result is fixed, not its size, so it is reduced to -1, 0 or 1
        // before comparing.
        const int result = SortingCoupon::sortCouponFormula(*c.a, *c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
    }
}

}  // namespace
}  // namespace pos
