/*
 * Checks that text made up wholly of full-width digits comes out digit for digit in ASCII, and
 * that other text is refused as a whole with an exception.
 */
#include "domain/utils/japan_text/convert_to_latin_digit.h"

#include <gtest/gtest.h>

#include <string>

namespace pos {
namespace {

TEST(ConvertToLatinDigit, TurnsFullWidthDigitsIntoAsciiDigits) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"４９０１", "4901"},
        {"０１２３４５６７８９", "0123456789"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ConvertToLatinDigit::convertFullWidthDigitToLatinDigit(text), expected);
    }
    EXPECT_EQ(ConvertToLatinDigit::mapFullWithToLatin().size(), 10u);
}

TEST(ConvertToLatinDigit, RefusesAnyTextThatIsNotAllFullWidthDigits) {
    // A single ASCII digit after two full-width ones is enough to refuse the text, and so is a
    // stray non-UTF-8 byte.
    for (const std::string text : {"１２3", "123", "１２ ", "一二三", "１\xff"}) {
        SCOPED_TRACE(text);
        try {
            ConvertToLatinDigit::convertFullWidthDigitToLatinDigit(text);
            // Reached only if the call returned without throwing.
            ADD_FAILURE() << "converted";
        } catch (const NotAllFullWidthDigitsError& e) {
            EXPECT_STREQ(e.what(), "Only convert if all character is full width number");
        }
    }
}

}  // namespace
}  // namespace pos
