/*
 * Strips white space from both ends in one forward walk: the start is fixed at the first other
 * character and the end moves past each later one, so inner blanks stay. The result is a view into
 * the caller's text, which must outlive it; a text of white space alone gives an empty view.
 */
#include "domain/utils/trim_white_space.h"

#include "domain/utils/japan_text/code_points.h"

namespace pos {

bool isUnicodeWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 ||
           c == 0xFEFF;
}

std::string_view trimWhiteSpace(std::string_view text) {
    const CodePoints points(text);
    std::size_t begin = 0;
    std::size_t end = 0;
    bool seen = false;
    points.forEach([&](const CodePoint& point) {
        if (isUnicodeWhiteSpace(point.value)) return;
        if (!seen) begin = point.offset;
        seen = true;
        end = point.offset + point.length;
    });
    return seen ? text.substr(begin, end - begin) : std::string_view();
}

}  // namespace pos
