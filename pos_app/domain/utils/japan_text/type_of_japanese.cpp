/*
 * Classifies a text by the width of its characters, using a walk that stops at the first match.
 * The "all" tests search for a character that does not belong and negate the answer, so the empty
 * text passes unless a further condition rules it out.
 */
#include "domain/utils/japan_text/type_of_japanese.h"

#include "domain/utils/japan_text/code_points.h"

namespace pos {

bool TypeOfJapanese::isAllFullWidthDigit(std::string_view text) {
    return !CodePoints(text).any([](char32_t c) { return !isFullWidthDigit(c); });
}

bool TypeOfJapanese::isAllLatin(std::string_view text) {
    return !CodePoints(text).any([](char32_t c) { return !isAscii(c); });
}

bool TypeOfJapanese::isAllHalfWidth(std::string_view text) {
    bool kana = false;
    const bool other = CodePoints(text).any([&](char32_t c) {
        // The walk may stop before it reaches a kana, but only at a foreign character, and then
        // the result is false whatever this flag holds.
        kana = kana || isHalfWidthKana(c);
        return !isAscii(c) && !isHalfWidthKana(c);
    });
    return kana && !other;
}

bool TypeOfJapanese::isContainLatin(std::string_view text) { return CodePoints(text).any(isAscii); }

bool TypeOfJapanese::isContainHalfWidth(std::string_view text) { return CodePoints(text).any(isHalfWidthKana); }

}  // namespace pos
