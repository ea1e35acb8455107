/*
 * Turns amounts into comma-grouped display text and reads typed amounts back. The formatters all
 * end in FormatMoneyInt::formatMoney, which groups the decimal text of an int64_t; the double
 * version rounds first and the tax version appends a percent sign. In the other direction
 * readAmount drops the commas and parses strictly. The input formatter chains the two: it reads
 * the field's text and writes it back grouped.
 */
#include "domain/utils/currency.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace pos {
namespace {

// 2^63: the first double above every int64_t.
constexpr double int64Bound = 9223372036854775808.0;

std::string withoutCommas(std::string_view text) {
    std::string digits;
    digits.reserve(text.size());
    for (const char c : text) {
        if (c != ',') digits += c;
    }
    return digits;
}

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string FormatMoneyInt::formatMoney(int64_t amount) {
    // std::to_string handles INT64_MIN, whose magnitude no int64_t can hold.
    const std::string plain = std::to_string(amount);
    const bool negative = plain.front() == '-';
    const std::string_view digits = std::string_view(plain).substr(negative ? 1 : 0);

    std::string grouped = negative ? "-" : "";
    grouped.reserve(plain.size() + plain.size() / 3);
    // The leading group takes what is left over from groups of three, or a full three when nothing
    // is: 1234567 has 7 digits and starts with "1", 123456 starts with "123", so no comma ever
    // comes first.
    const size_t firstGroup = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    grouped.append(digits.substr(0, firstGroup));
    for (size_t at = firstGroup; at < digits.size(); at += 3) {
        grouped += ',';
        grouped.append(digits.substr(at, 3));
    }
    return grouped;
}

std::string FormatMoneyInt::formatMoney2(int64_t amount) { return formatMoney(amount); }

std::string FormatMoney::formatMoney(double amount) {
    // Must come before the cast below, since converting a double that int64_t cannot hold is
    // undefined. The upper bound is excluded because 2^63 itself does not fit, while -2^63 does.
    if (!std::isfinite(amount) || amount < -int64Bound || amount >= int64Bound) {
        throw std::domain_error("not a money amount: " + std::to_string(amount));
    }
    // For -2.5 the floor is -3 and the fraction 0.5, which gives -2. Testing the fraction instead
    // of flooring amount + 0.5 keeps 0.49999999999999994 at 0, where the sum would already round
    // to 1.
    const double below = std::floor(amount);
    // Doubles this large are whole numbers, so the +1 never leaves the range.
    const int64_t rounded = static_cast<int64_t>(below) + (amount - below >= 0.5 ? 1 : 0);
    return FormatMoneyInt::formatMoney(rounded);
}

std::string FormatCurrency::formatCurrency(int64_t amount) { return FormatMoneyInt::formatMoney(amount); }

std::string FormatTaxInt::formatTax(int64_t percent) { return FormatMoneyInt::formatMoney(percent) + "%"; }

std::optional<int64_t> readAmount(std::string_view text) {
    const std::string digits = withoutCommas(text);
    if (digits.empty()) return std::nullopt;
    // from_chars accepts a leading "-", so signs have to be refused here.
    for (const char c : digits) {
        if (!isAsciiDigit(c)) return std::nullopt;
    }
    int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

TextEditingValue MoneyFormatTextInputFormatter::formatEditUpdate(const TextEditingValue& oldValue,
                                                                 const TextEditingValue& newValue) {
    const std::string digits = withoutCommas(newValue.text);
    // A separate case, because readAmount gives none for the empty text and the old value would
    // then come back: the cashier could not clear the field.
    if (digits.empty()) return TextEditingValue{};
    const std::optional<int64_t> amount = readAmount(digits);
    if (!amount) return oldValue;
    return TextEditingValue{FormatMoneyInt::formatMoney(*amount), std::nullopt, std::nullopt};
}

}  // namespace pos
