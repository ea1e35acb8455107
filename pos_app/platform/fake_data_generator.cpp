/*
 * Turns the output of one 64-bit engine into whole numbers, flags, moments and sample currency
 * texts. The bounded draws go through one rejection-sampling helper, so they share its lack of
 * bias and its need for a bound above 0. Every draw advances the same engine, so with a fixed seed
 * the values depend on the order of the calls as well as on the seed.
 */
#include "platform/fake_data_generator.h"

#include <array>
#include <stdexcept>
#include <string_view>

namespace pos {
namespace {

constexpr std::array<std::string_view, 24> kCurrencyNames = {
    "Japanese Yen",      "US Dollar",          "Euro",
    "Pound Sterling",    "Swiss Franc",        "Canadian Dollar",
    "Australian Dollar", "New Zealand Dollar", "Chinese Yuan",
    "Hong Kong Dollar",  "Singapore Dollar",   "Korean Won",
    "New Taiwan Dollar", "Thai Baht",          "Vietnamese Dong",
    "Indian Rupee",      "Indonesian Rupiah",  "Philippine Peso",
    "Malaysian Ringgit", "Swedish Krona",      "Norwegian Krone",
    "Danish Krone",      "Mexican Peso",       "Brazilian Real"};

constexpr std::array<std::string_view, 24> kCurrencyCodes = {"JPY", "USD", "EUR", "GBP", "CHF", "CAD", "AUD", "NZD",
                                                             "CNY", "HKD", "SGD", "KRW", "TWD", "THB", "VND", "INR",
                                                             "IDR", "PHP", "MYR", "SEK", "NOK", "DKK", "MXN", "BRL"};

}  // namespace

FakeDataGenerator::FakeDataGenerator() : engine_(std::random_device{}()) {}

FakeDataGenerator::FakeDataGenerator(uint64_t seed) : engine_(seed) {}

// For a bound of 10 the threshold is 6, as 2^64 ends in 6: draws 0 to 5 are repeated, and the rest
// divide evenly among the ten results. A bound of 0 would divide by zero.
uint64_t FakeDataGenerator::below(uint64_t bound) {
    // Draws below `threshold` (2^64 mod bound of them) would favour the small
    // results, so they are drawn again.
    const uint64_t threshold = (0 - bound) % bound;
    for (;;) {
        const uint64_t draw = engine_();
        if (draw >= threshold) return draw % bound;
    }
}

int64_t FakeDataGenerator::integer(int64_t min, int64_t max) {
    if (max < min) throw std::invalid_argument("integer: max is below min");
    // Subtracted as unsigned, since the distance from INT64_MIN to INT64_MAX overflows a signed
    // type. For that full range span + 1 would wrap to 0, so the raw draw is used instead.
    const uint64_t span = static_cast<uint64_t>(max) - static_cast<uint64_t>(min);
    const uint64_t offset = span == UINT64_MAX ? engine_() : below(span + 1);
    return static_cast<int64_t>(static_cast<uint64_t>(min) + offset);
}

int64_t FakeDataGenerator::digits(int count) {
    // Eighteen nines still fit in int64_t; nineteen would not.
    if (count < 1 || count > 18) throw std::invalid_argument("digits: count must be 1 to 18");
    int64_t value = 0;
    for (int i = 0; i < count; ++i) value = value * 10 + static_cast<int64_t>(below(10));
    return value;
}

bool FakeDataGenerator::boolean() { return below(2) == 1; }

TimePoint FakeDataGenerator::timeBetween(TimePoint from, TimePoint to) {
    using std::chrono::microseconds;
    const auto start = std::chrono::duration_cast<microseconds>(from.time_since_epoch()).count();
    const auto end = std::chrono::duration_cast<microseconds>(to.time_since_epoch()).count();
    // Checked after cutting to microseconds, so two moments within the same microsecond also count
    // as empty.
    if (end <= start) throw std::invalid_argument("timeBetween: empty range");
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(microseconds(integer(start, end - 1))));
}

// Drawn independently of currencyCode, so a name and a code from two calls need not belong
// together, although the lists run in the same order.
std::string FakeDataGenerator::currencyName() { return std::string(kCurrencyNames[below(kCurrencyNames.size())]); }

std::string FakeDataGenerator::currencyCode() { return std::string(kCurrencyCodes[below(kCurrencyCodes.size())]); }

}  // namespace pos
