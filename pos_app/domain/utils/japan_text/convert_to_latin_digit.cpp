/*
 * Replaces full-width digits by ASCII ones through a table that is built on first use and shared
 * by later calls. The whole text is tested before the conversion starts, so each lookup finds its
 * entry; the empty text passes the test and gives an empty string.
 */
#include "domain/utils/japan_text/convert_to_latin_digit.h"

#include "domain/utils/japan_text/code_points.h"
#include "domain/utils/japan_text/type_of_japanese.h"

namespace pos {

const std::map<char32_t, char32_t>& ConvertToLatinDigit::mapFullWithToLatin() {
    static const auto table = [] {
        std::map<char32_t, char32_t> map;
        for (char32_t c = 0xFF10; c <= 0xFF19; ++c) map[c] = c - 0xFEE0;
        return map;
    }();
    return table;
}

std::string ConvertToLatinDigit::convertFullWidthDigitToLatinDigit(std::string_view text) {
    if (!TypeOfJapanese::isAllFullWidthDigit(text)) throw NotAllFullWidthDigitsError();
    const auto& table = mapFullWithToLatin();
    std::string out;
    // A full-width digit takes three UTF-8 bytes, its replacement one.
    out.reserve(text.size() / 3);
    CodePoints(text).forEach([&](const CodePoint& point) { CodePoints::append(out, table.at(point.value)); });
    return out;
}

}  // namespace pos
