#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace pos {

// Half-width katakana and ASCII letters and digits, as the full-width forms
// that product and member names are stored with.
struct HalfWidthToFullWidth {
    // Each character with an entry in the table replaced by it, every other
    // character kept as it is. Sound marks become the combining marks U+3099
    // and U+309A after their kana; nothing is composed (ｶﾞ gives カ U+3099).
    static std::string convertHalfWidthToFullWith(std::string_view text);

    // 120 entries: the 58 half-width katakana U+FF66..U+FF9F, the digits 0-9
    // and the letters A-Z and a-z. The half-width punctuation ｡｢｣､･, the blank
    // and the other ASCII symbols have none.
    static const std::unordered_map<char32_t, char32_t>& mapCharHalfWidthToFullWidth();
};

}  // namespace pos
