#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pos {

// Display texts of money amounts. None of them adds a currency sign: the caller
// puts "￥", "¥" or "P" beside the text. All are pure and may be called from any
// thread.

struct FormatMoneyInt {
    // Digits grouped by three with ",": 1234567 gives "1,234,567", -1234 gives "-1,234".
    static std::string formatMoney(int64_t amount);

    // The same text as formatMoney, for every amount.
    static std::string formatMoney2(int64_t amount);
};

struct FormatMoney {
    // Rounded to whole yen, halves towards plus infinity (2.5 gives "3", -2.5 gives
    // "-2", -0.4 gives "0"), then grouped. Throws std::domain_error for NaN, an
    // infinity or an amount outside int64_t: such an amount was never money.
    static std::string formatMoney(double amount);
};

struct FormatCurrency {
    // The Japanese currency format without its symbol: grouped, no fraction digits,
    // a leading "-" for negative amounts.
    static std::string formatCurrency(int64_t amount);
};

struct FormatTaxInt {
    // A tax rate: 8 gives "8%", 1000 gives "1,000%".
    static std::string formatTax(int64_t percent);
};

// An amount typed by the cashier, read strictly: every "," removed, then one or
// more ASCII digits that fit int64_t. Anything else (a sign, a point, a space,
// nothing at all) cannot be read and gives none.
std::optional<int64_t> readAmount(std::string_view text);

// Positions count bytes of the UTF-8 text.
struct TextRange {
    int start = 0;
    int end = 0;
    bool operator==(const TextRange&) const = default;
};

// What a text field holds while it is edited.
struct TextEditingValue {
    std::string text;
    std::optional<TextRange> selection;
    std::optional<TextRange> composing;
    bool operator==(const TextEditingValue&) const = default;
};

// Keeps a typed amount grouped while the cashier types: "1,2345" becomes "12,345".
class MoneyFormatTextInputFormatter {
public:
    // The value the field takes after an edit. Only digits and "," are read; an
    // edit that leaves no digit gives the empty text; any other character, or an
    // amount beyond int64_t, keeps `oldValue` unchanged. The new value carries
    // only its text (no selection, no composing range).
    static TextEditingValue formatEditUpdate(const TextEditingValue& oldValue, const TextEditingValue& newValue);
};

}  // namespace pos
