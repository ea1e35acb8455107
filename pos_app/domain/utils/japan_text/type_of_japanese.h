#pragma once

#include <string_view>

namespace pos {

// How wide the characters of a search term are, tested on its code points.
// ASCII is U+0000..U+007F; half-width kana is U+FF61..U+FFA0 (the half-width
// katakana block with its punctuation and sound marks); a full-width digit is
// U+FF10..U+FF19. Anything else counts as full width.
struct TypeOfJapanese {
    static bool isAscii(char32_t c) { return c <= 0x7F; }
    static bool isHalfWidthKana(char32_t c) { return c >= 0xFF61 && c <= 0xFFA0; }
    static bool isFullWidthDigit(char32_t c) { return c >= 0xFF10 && c <= 0xFF19; }

    // True for the empty text.
    static bool isAllFullWidthDigit(std::string_view text);
    // True for the empty text.
    static bool isAllLatin(std::string_view text);
    // ASCII and half-width kana with at least one kana: false for the empty
    // text and for a text that is all ASCII.
    static bool isAllHalfWidth(std::string_view text);
    static bool isContainLatin(std::string_view text);
    static bool isContainHalfWidth(std::string_view text);
    // Neither ASCII nor half-width kana anywhere; true for the empty text.
    static bool isAllFullWidth(std::string_view text) { return !isContainHalfWidth(text) && !isContainLatin(text); }
};

}  // namespace pos
