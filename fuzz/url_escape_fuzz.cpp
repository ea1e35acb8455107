// The URL escaper: the result is one path segment of unreserved characters
// and %XX escapes, never a dot step, and decodes back to the input.
#include <cctype>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "infrastructure/http/url_escape.h"

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = fuzzText(data, size);
    const std::string escaped = pos::urlEscape(text);
    FUZZ_CHECK(escaped != "." && escaped != "..");
    std::string decoded;
    for (size_t i = 0; i < escaped.size(); ++i) {
        const auto c = static_cast<unsigned char>(escaped[i]);
        if (c == '%') {
            FUZZ_CHECK(i + 2 < escaped.size());
            const int high = hexValue(escaped[i + 1]), low = hexValue(escaped[i + 2]);
            FUZZ_CHECK(high >= 0 && low >= 0);
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            FUZZ_CHECK(std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~');
            decoded += static_cast<char>(c);
        }
    }
    FUZZ_CHECK(decoded == text);
    return 0;
}
