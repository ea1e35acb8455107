#pragma once

#include <string_view>

namespace pos {

// The text without the Unicode white space at either end: the ASCII blanks
// and control spaces, the no-break and typographic spaces, the ideographic
// space U+3000 that a Japanese keyboard types, and the byte-order mark.
std::string_view trimWhiteSpace(std::string_view text);

bool isUnicodeWhiteSpace(char32_t c);

}  // namespace pos
