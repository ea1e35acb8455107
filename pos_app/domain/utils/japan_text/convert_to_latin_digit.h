#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pos {

// A conversion asked of a text that is not all full-width digits.
class NotAllFullWidthDigitsError : public std::invalid_argument {
public:
    NotAllFullWidthDigitsError() : std::invalid_argument("Only convert if all character is full width number") {}
};

// Full-width digits (０..９) typed by a Japanese input method, as the ASCII
// digits that codes are stored with.
struct ConvertToLatinDigit {
    // The same number of characters, each full-width digit replaced by its
    // ASCII digit; NotAllFullWidthDigitsError unless every character is one.
    static std::string convertFullWidthDigitToLatinDigit(std::string_view text);

    // U+FF10..U+FF19 to '0'..'9'.
    static const std::map<char32_t, char32_t>& mapFullWithToLatin();
};

}  // namespace pos
