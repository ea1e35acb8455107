/*
 * Turns a moment into text in one left-to-right walk over the pattern. Each step consumes a quoted
 * section, one non-letter or a run of the same letter, and the run's length sets the minimum
 * number of digits.
 */
#include "domain/core/date_time_format.h"

#include <cctype>
#include <stdexcept>

namespace pos {
namespace {

// The width is a minimum: 7 at width 2 gives "07", 123 stays "123". The sign comes on top of it,
// so -5 gives "-05".
std::string padded(int value, size_t width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

}  // namespace

std::string DateTimeFormat::format(const DateTime& value, std::string_view pattern) {
    const DateTime::Parts p = value.parts();
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'') {
            const size_t close = pattern.find('\'', i + 1);
            if (close == i + 1) {
                out += '\'';  // '' is a quote
            } else {
                // Without a closing quote, the rest of the pattern is literal.
                out += pattern.substr(i + 1, (close == std::string_view::npos ? pattern.size() : close) - i - 1);
            }
            i = close == std::string_view::npos ? pattern.size() : close + 1;
            continue;
        }
        // The cast matters: isalpha is undefined for a negative char, such as a UTF-8 byte where
        // char is signed.
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            out += c;
            ++i;
            continue;
        }
        size_t n = 1;
        while (i + n < pattern.size() && pattern[i + n] == c) ++n;
        switch (c) {
            case 'y':
                // Exactly two letters shorten the year: 2024 gives "24" for yy but "2024" for y or
                // yyyy.
                out += n == 2 ? padded(p.year % 100, 2) : padded(p.year, n);
                break;
            case 'M':
                out += padded(p.month, n);
                break;
            case 'd':
                out += padded(p.day, n);
                break;
            case 'H':
                out += padded(p.hour, n);
                break;
            case 'm':
                out += padded(p.minute, n);
                break;
            case 's':
                out += padded(p.second, n);
                break;
            default:
                throw std::invalid_argument("unsupported date pattern letter '" + std::string(1, c) + "' in \"" +
                                            std::string(pattern) + "\"");
        }
        i += n;
    }
    return out;
}

}  // namespace pos
