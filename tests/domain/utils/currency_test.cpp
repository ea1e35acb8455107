/*
 * Checks how amounts are turned into grouped text and how typed text is turned back into an
 * amount. Integers, decimals and tax rates share the comma grouping; decimals are first rounded to
 * whole numbers and refused when they do not fit int64_t. Reading accepts ASCII digits and commas
 * only, and the input formatter builds on the same idea: it regroups a valid edit or puts the
 * previous value back.
 */
#include "domain/utils/currency.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace pos {
namespace {

constexpr int64_t int64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t int64Min = std::numeric_limits<int64_t>::min();

TEST(Currency, IntegersAreGroupedByThousands) {
    struct Case {
        int64_t amount;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {100000, "100,000"},
        {1234567, "1,234,567"},
        {-1, "-1"},
        {-999, "-999"},
        {-1000, "-1,000"},
        {-1234, "-1,234"},
        {-1000000, "-1,000,000"},
        {int64Max, "9,223,372,036,854,775,807"},
        {int64Min, "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(FormatMoneyInt::formatMoney(c.amount), c.text);
        EXPECT_EQ(FormatMoneyInt::formatMoney2(c.amount), c.text);
        EXPECT_EQ(FormatCurrency::formatCurrency(c.amount), c.text);
    }
}

TEST(Currency, FourDigitsAlwaysCarryACommaAndThreeNever) {
    for (int64_t magnitude = 1; magnitude <= 1'000'000'000'000LL; magnitude *= 10) {
        // Takes the smallest and largest number of each length, and a negative one: for 1000 these
        // are 1000, 9999 and -1000. The step from 999 to 1000 is where the first comma has to
        // appear.
        for (const int64_t amount : {magnitude, magnitude * 9 + magnitude - 1, -magnitude}) {
            const std::string text = FormatMoneyInt::formatMoney(amount);
            const size_t digits = std::to_string(amount < 0 ? -amount : amount).size();
            EXPECT_EQ(text.find(',') != std::string::npos, digits >= 4) << text;
            // Searching from the front and from the back must both end at position 0, which rules
            // out a second sign further in.
            EXPECT_EQ(text.find("-"), amount < 0 ? 0 : std::string::npos) << text;
            EXPECT_EQ(text.rfind('-'), amount < 0 ? 0 : std::string::npos) << "one sign only: " << text;
        }
    }
}

TEST(Currency, DecimalAmountsRoundHalvesTowardsPlusInfinity) {
    struct Case {
        double amount;
        const char* text;
    };
    // Halves go up, not away from zero, so 2.5 gives 3 but -2.5 gives -2. The value just below one
    // half guards against adding 0.5 and taking the floor: that sum rounds to 1.0 in a double and
    // would print "1".
    const Case cases[] = {
        {0.0, "0"},
        {2.5, "3"},
        {2.49, "2"},
        {1.4999, "1"},
        {0.49999999999999994, "0"},
        {-2.5, "-2"},
        {-2.6, "-3"},
        {-1.5, "-1"},
        {-0.5, "0"},
        {-0.4, "0"},  // rounds to zero from below: never "-0"
        {-0.0, "0"},
        {1234567.5, "1,234,568"},
        {-1234567.5, "-1,234,567"},
        {999.5, "1,000"},
        {1e15, "1,000,000,000,000,000"},
        {-9223372036854775808.0, "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(FormatMoney::formatMoney(c.amount), c.text);
    }
}

TEST(Currency, ANonAmountIsRefusedRatherThanPrinted) {
    // 9223372036854775808.0 is 2^63, one more than int64_t can hold, so it is refused, while its
    // negative is the smallest int64_t and is printed in the test above.
    for (const double amount : {std::nan(""), std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(), 9223372036854775808.0, -1e19}) {
        SCOPED_TRACE(amount);
        EXPECT_THROW(FormatMoney::formatMoney(amount), std::domain_error);
    }
}

TEST(Currency, TaxRatesCarryAPercentSign) {
    EXPECT_EQ(FormatTaxInt::formatTax(0), "0%");
    EXPECT_EQ(FormatTaxInt::formatTax(8), "8%");
    EXPECT_EQ(FormatTaxInt::formatTax(10), "10%");
    EXPECT_EQ(FormatTaxInt::formatTax(1000), "1,000%");
}

TEST(Currency, TypedAmountsAreReadStrictly) {
    struct Case {
        const char* text;
        std::optional<int64_t> amount;
    };
    // Text without a digit is no amount at all, not zero, and neither signs nor spaces are
    // skipped. Leading zeros are accepted and do not count towards the size.
    const Case cases[] = {
        {"0", 0},
        {"1,234,567", 1234567},
        {"1,2,3,4", 1234},  // commas anywhere are dropped
        {"0007", 7},
        {"9,223,372,036,854,775,807", int64Max},
        {"9223372036854775808", std::nullopt},  // one past int64_t
        {"", std::nullopt},
        {",", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"12.5", std::nullopt},
        {"1e3", std::nullopt},
        {" 12", std::nullopt},
        {"１２", std::nullopt},  // full-width digits are not ASCII digits
        {"NaN", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readAmount(c.text), c.amount);
    }
}

TEST(Currency, TheInputFormatterKeepsTheTypedAmountGrouped) {
    const TextEditingValue previous{"1,234", TextRange{5, 5}, std::nullopt};
    struct Case {
        const char* edited;
        const char* shown;  // nullptr: the previous value stays, selection and all
    };
    // Commas are dropped and the digits grouped afresh, so "1,2345" becomes 12345 and then
    // "12,345". Unlike in `readAmount`, text with no digits left is a valid edit and clears the
    // field. Any other character, or a number too large, rejects the whole edit.
    const Case cases[] = {
        {"1,2345", "12,345"},  // a digit typed at the end
        {"12,34", "1,234"},    // one deleted
        {"1,,2,34", "1,234"},  // commas typed in wrong places are regrouped
        {"01,234", "1,234"},   // a leading zero does not stay
        {"0", "0"},
        {"000", "0"},
        {"", ""},   // the last digit deleted
        {",", ""},  // no digit left
        {"9,223,372,036,854,775,807", "9,223,372,036,854,775,807"},
        {"1,234a", nullptr},
        {"12.5", nullptr},
        {"-1,234", nullptr},
        {"-0", nullptr},
        {"1 234", nullptr},
        {"1e3", nullptr},
        {"NaN", nullptr},
        {"a", nullptr},
        {"92233720368547758070", nullptr},  // beyond int64_t
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edited);
        // Both ranges are set on the edited value so that a result carrying them over would fail:
        // an accepted edit must come back with neither, a rejected one with those of `previous`.
        const TextEditingValue edited{c.edited, TextRange{1, 1}, TextRange{0, 1}};
        const TextEditingValue result = MoneyFormatTextInputFormatter::formatEditUpdate(previous, edited);
        if (c.shown) {
            EXPECT_EQ(result, (TextEditingValue{c.shown, std::nullopt, std::nullopt}));
        } else {
            EXPECT_EQ(result, previous);
        }
    }
}

}  // namespace
}  // namespace pos
