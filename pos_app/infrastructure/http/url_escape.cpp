#include "infrastructure/http/url_escape.h"

#include <cctype>

namespace pos {

std::string urlEscape(std::string_view text) {
    // "." and ".." as a whole segment are path steps that the HTTP client
    // resolves ("login/.." would become the folder above): escaped, they stay a name.
    if (text == "." || text == "..") return text.size() == 1 ? "%2E" : "%2E%2E";
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

}  // namespace pos
