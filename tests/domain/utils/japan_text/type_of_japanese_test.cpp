#include "domain/utils/japan_text/type_of_japanese.h"

#include <gtest/gtest.h>

#include <string>

namespace pos {
namespace {

TEST(TypeOfJapanese, ClassifiesTermsByTheWidthOfTheirCodePoints) {
    struct Case {
        std::string text;
        bool allFullWidthDigit, allLatin, allHalfWidth, containLatin, containHalfWidth, allFullWidth;
    };
    const Case cases[] = {
        {"", true, true, false, false, false, true},
        {"ｱｲｳ", false, false, true, false, true, false},
        {"ｱ1", false, false, true, true, true, false},
        {"123", false, true, false, true, false, false},
        {"ｱア", false, false, false, false, true, false},
        {"１２３", true, false, false, false, false, true},
        {"１２3", false, false, false, true, false, false},
        {"水a", false, false, false, true, false, false},
        {"アイス", false, false, false, false, false, true},
        // A character outside the Basic Multilingual Plane is one full-width code point.
        {"𠮷", false, false, false, false, false, true},
        // The edges of the half-width kana block: ｡ (U+FF61) and U+FFA0 are in it,
        // U+FF60 and U+FFA1 are not.
        {"｡", false, false, true, false, true, false},
        {"\uFFA0", false, false, true, false, true, false},
        {"｠", false, false, false, false, false, true},
        {"\uFFA1", false, false, false, false, false, true},
        // The edges of the full-width digits: ０ and ９ are digits, ／ and ： are not.
        {"０９", true, false, false, false, false, true},
        {"／", false, false, false, false, false, true},
        {"：", false, false, false, false, false, true},
        // A byte that is no UTF-8 reads as one character that is neither ASCII nor kana.
        {"ｱ\xff", false, false, false, false, true, false},
        {"1\xff", false, false, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TypeOfJapanese::isAllFullWidthDigit(c.text), c.allFullWidthDigit);
        EXPECT_EQ(TypeOfJapanese::isAllLatin(c.text), c.allLatin);
        EXPECT_EQ(TypeOfJapanese::isAllHalfWidth(c.text), c.allHalfWidth);
        EXPECT_EQ(TypeOfJapanese::isContainLatin(c.text), c.containLatin);
        EXPECT_EQ(TypeOfJapanese::isContainHalfWidth(c.text), c.containHalfWidth);
        EXPECT_EQ(TypeOfJapanese::isAllFullWidth(c.text), c.allFullWidth);
    }
}

}  // namespace
}  // namespace pos
