/*
 * Converts between microseconds since 1970 and calendar fields, and reads and writes ISO 8601
 * text. UTC values use the day-count arithmetic below, while local values go through mktime and
 * localtime_r and so follow the machine's time zone. Parts is the meeting point: parse and the
 * factories fill it for secondsOf, and parts() rebuilds it from the stored count for
 * toIso8601String.
 */
#include "domain/core/date_time.h"

#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <ctime>

#include "domain/core/record_errors.h"

namespace pos {
namespace {

constexpr int64_t kMicrosPerSecond = 1'000'000;

// Rounds down where C++ division rounds towards zero, which matters before 1970: floorDiv(-1,
// 86400) is -1, not 0. The divisor must not be zero.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year. The leap day then comes last,
    // and the day of the year needs no leap-year case.
    y -= m <= 2;
    const int64_t era = floorDiv(y, 400);
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Months count from March as 0, and (153 * month + 2) / 5 gives the days before each: 0, 31,
    // 61, 92 and so on.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01, so
    // 1970-01-01 gives 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil, with the same years that begin in March.
void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = floorDiv(z, 146097);
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365, so that the last day of a leap year does not
    // spill into the next: day 1460 of an era gives year 3, not 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February go back to the calendar year they belong to.
    y = static_cast<int>(yy + (m <= 2));
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, as it indexes the table.
int daysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// A cursor over the text being parsed. take and digits move it only when they succeed, so a caller
// can try one form and then another at the same place. It views the text without copying, so the
// text must outlive it.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}
    bool atEnd() const { return pos_ == text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }
    bool take(char c) {
        if (peek() != c) return false;
        ++pos_;
        return true;
    }
    // Reads exactly n digits.
    bool digits(size_t n, int& out) {
        if (pos_ + n > text_.size()) return false;
        int value = 0;
        for (size_t i = 0; i < n; ++i) {
            const char c = text_[pos_ + i];
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            value = value * 10 + (c - '0');
        }
        pos_ += n;
        out = value;
        return true;
    }
    size_t digitRun() const {
        size_t n = 0;
        while (pos_ + n < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_ + n]))) ++n;
        return n;
    }
    // The caller must make sure that n characters remain; parse passes the length that digitRun
    // just counted.
    std::string_view rest(size_t n) {
        auto s = text_.substr(pos_, n);
        pos_ += n;
        return s;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

[[noreturn]] void fail(std::string_view text) {
    throw RecordFormatError("Invalid date format: \"" + std::string(text) + "\"");
}

}  // namespace

DateTime DateTime::fromTimePoint(std::chrono::system_clock::time_point t, bool utc) {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
    return DateTime(micros, utc);
}

std::chrono::system_clock::time_point DateTime::toTimePoint() const {
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::microseconds(micros_)));
}

// Gives whole seconds since 1970, or none when mktime cannot represent the local time; parse turns
// that into a format error.
std::optional<int64_t> DateTime::secondsOf(const Parts& p, bool utc) {
    if (utc) {
        const int64_t days = daysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day));
        return days * 86400 + int64_t{p.hour} * 3600 + int64_t{p.minute} * 60 + p.second;
    }
    std::tm tm{};
    tm.tm_year = p.year - 1900;
    tm.tm_mon = p.month - 1;
    tm.tm_mday = p.day;
    tm.tm_hour = p.hour;
    tm.tm_min = p.minute;
    tm.tm_sec = p.second;
    // Lets mktime work out whether daylight saving time applies on that date.
    tm.tm_isdst = -1;
    // Cleared first, since a successful mktime need not reset a value left by an earlier call.
    errno = 0;
    const std::time_t seconds = std::mktime(&tm);
    // -1 is also one second before 1970 in UTC; only errno tells a failure.
    if (seconds == -1 && errno != 0) return std::nullopt;
    return static_cast<int64_t>(seconds);
}

DateTime DateTime::fromParts(const Parts& p, bool utc) {
    const int64_t subsecond = int64_t{p.millisecond} * 1000 + p.microsecond;
    return DateTime(secondsOf(p, utc).value_or(-1) * kMicrosPerSecond + subsecond, utc);
}

DateTime DateTime::local(int year, int month, int day, int hour, int minute, int second, int millisecond,
                         int microsecond) {
    return fromParts(Parts{year, month, day, hour, minute, second, millisecond, microsecond}, false);
}

DateTime DateTime::utc(int year, int month, int day, int hour, int minute, int second, int millisecond,
                       int microsecond) {
    return fromParts(Parts{year, month, day, hour, minute, second, millisecond, microsecond}, true);
}

DateTime::Parts DateTime::parts() const {
    // Rounding down keeps the subsecond part within 0 to 999,999: -1 microsecond becomes second -1
    // plus 999,999.
    const int64_t seconds = floorDiv(micros_, kMicrosPerSecond);
    const int64_t subsecond = micros_ - seconds * kMicrosPerSecond;
    Parts p;
    if (utc_) {
        const int64_t days = floorDiv(seconds, 86400);
        const int64_t secondOfDay = seconds - days * 86400;
        civilFromDays(days, p.year, p.month, p.day);
        p.hour = static_cast<int>(secondOfDay / 3600);
        p.minute = static_cast<int>(secondOfDay / 60 % 60);
        p.second = static_cast<int>(secondOfDay % 60);
        // Sunday is 0, as in tm_wday. The remainder can be as low as -6, and adding 11 keeps the
        // sum positive; day 0 gives 4.
        p.weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    } else {
        const std::time_t t = static_cast<std::time_t>(seconds);
        std::tm tm{};
        localtime_r(&t, &tm);
        p.year = tm.tm_year + 1900;
        p.month = tm.tm_mon + 1;
        p.day = tm.tm_mday;
        p.hour = tm.tm_hour;
        p.minute = tm.tm_min;
        p.second = tm.tm_sec;
        p.weekday = tm.tm_wday;
    }
    p.millisecond = static_cast<int>(subsecond / 1000);
    p.microsecond = static_cast<int>(subsecond % 1000);
    return p;
}

// Reads the fields from left to right, checks their ranges, and then combines them into one count.
// Text without a zone is read as local time; a Z or an offset makes the result UTC. Anything left
// over is refused.
DateTime DateTime::parse(std::string_view text) {
    Scanner s(text);
    Parts p;

    int sign = 1;
    if (s.take('-'))
        sign = -1;
    else
        s.take('+');
    const size_t yearDigits = s.digitRun();
    if (yearDigits < 4 || (yearDigits > 6 && yearDigits != 8)) fail(text);
    // A run of eight digits is the compact form yyyyMMdd.
    const bool compactDate = yearDigits == 8;
    if (!s.digits(compactDate ? 4 : yearDigits, p.year)) fail(text);
    p.year *= sign;
    // Each hyphen is optional on its own, so "2024-0131" reads as well as "2024-01-31".
    if (!compactDate) s.take('-');
    if (!s.digits(2, p.month)) fail(text);
    if (!compactDate) s.take('-');
    if (!s.digits(2, p.day)) fail(text);

    bool utc = false;
    int64_t offsetSeconds = 0;
    int64_t extraMicros = 0;
    if (!s.atEnd()) {
        if (!(s.take('T') || s.take('t') || s.take(' '))) fail(text);
        if (!s.digits(2, p.hour)) fail(text);
        // The character after the hour sets the style for the rest of the time: "10:30:15" and
        // "103015" read, "10:3015" and "1030:15" do not.
        const bool colons = s.peek() == ':';
        auto separator = [&] { return colons ? s.take(':') : true; };
        if (std::isdigit(static_cast<unsigned char>(s.peek())) || s.peek() == ':') {
            if (!separator() || !s.digits(2, p.minute)) fail(text);
            if (std::isdigit(static_cast<unsigned char>(s.peek())) || s.peek() == ':') {
                if (!separator() || !s.digits(2, p.second)) fail(text);
                if (s.take('.') || s.take(',')) {
                    const size_t n = s.digitRun();
                    if (n == 0) fail(text);
                    const std::string_view fraction = s.rest(n);
                    int64_t micros = 0;
                    // Pads or cuts the fraction to six digits: ".5" gives 500000, and ".1234567"
                    // gives 123456 before rounding.
                    for (size_t i = 0; i < 6; ++i) micros = micros * 10 + (i < n ? fraction[i] - '0' : 0);
                    if (n > 6 && fraction[6] >= '5') ++micros;  // round at the seventh digit
                    // Kept apart from the fields because rounding can reach a whole second:
                    // ".9999995" gives 1,000,000, which carries when it is added to the total.
                    extraMicros = micros;
                }
            }
        }
        if (!s.atEnd()) {
            // A blank may stand before the zone only: "10:00 Z", never "10:00 ".
            const bool blank = s.take(' ');
            if (s.take('Z') || s.take('z')) {
                utc = true;
            } else if (s.peek() == '+' || s.peek() == '-') {
                // The comma expression consumes the plus sign before giving 1.
                const int offsetSign = s.take('-') ? -1 : (s.take('+'), 1);
                int oh = 0, om = 0;
                if (!s.digits(2, oh)) fail(text);
                if (!s.atEnd()) {
                    s.take(':');
                    if (!s.digits(2, om)) fail(text);
                }
                if (oh > 23 || om > 59) fail(text);
                utc = true;
                // Subtracted from the fields' seconds below: 10:00+07:00 has an offset of 25200
                // and becomes 03:00 UTC. The offset itself is not kept.
                offsetSeconds = offsetSign * (int64_t{oh} * 3600 + int64_t{om} * 60);
            } else if (blank) {
                fail(text);
            }
            if (!s.atEnd()) fail(text);
        }
    }

    // The month is tested before daysInMonth uses it as an index, so this order must stay. Hour 24
    // and second 60 are refused.
    if (p.month < 1 || p.month > 12 || p.day < 1 || p.day > daysInMonth(p.year, p.month) || p.hour > 23 ||
        p.minute > 59 || p.second > 59) {
        fail(text);
    }
    // Six-digit years reach past what microseconds in an int64_t can count
    // (about 292,000 years either side of 1970): such a date does not read.
    const auto seconds = secondsOf(p, utc);
    // Holds seconds after the subtraction and microseconds from the multiplication on; the chain
    // stops at the first overflow.
    int64_t micros = 0;
    if (!seconds || __builtin_sub_overflow(*seconds, offsetSeconds, &micros) ||
        __builtin_mul_overflow(micros, kMicrosPerSecond, &micros) ||
        __builtin_add_overflow(micros, extraMicros, &micros)) {
        fail(text);
    }
    return DateTime(micros, utc);
}

std::optional<DateTime> DateTime::tryParse(std::string_view text) {
    try {
        return parse(text);
    } catch (const RecordFormatError&) {
        return std::nullopt;
    }
}

std::string DateTime::toIso8601String() const {
    const Parts p = parts();
    char buffer[64];
    // Years outside 0 to 9999 get a sign and six digits, which parse reads back: 12345 gives
    // "+012345" and -44 gives "-000044". The format supplies the minus, so the number is passed
    // without its sign.
    const char* yearFormat = (p.year >= 0 && p.year <= 9999) ? "%04d" : (p.year < 0 ? "-%06d" : "+%06d");
    // At most 12 characters of year and 23 of the rest always fit the buffer,
    // so each call answers the count it wrote, never a failure.
    auto n = static_cast<std::size_t>(std::snprintf(buffer, sizeof buffer, yearFormat, p.year < 0 ? -p.year : p.year));
    n += static_cast<std::size_t>(std::snprintf(buffer + n, sizeof buffer - n, "-%02d-%02dT%02d:%02d:%02d.%03d",
                                                p.month, p.day, p.hour, p.minute, p.second, p.millisecond));
    // Milliseconds are always written, microseconds only when they are not zero: ".120" or
    // ".120005".
    if (p.microsecond != 0) {
        n += static_cast<std::size_t>(std::snprintf(buffer + n, sizeof buffer - n, "%03d", p.microsecond));
    }
    std::string text(buffer, n);
    // A local time gets no suffix, so parse reads it as local again.
    if (utc_) text += 'Z';
    return text;
}

}  // namespace pos
