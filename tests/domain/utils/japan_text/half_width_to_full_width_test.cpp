#include "domain/utils/japan_text/half_width_to_full_width.h"

#include <gtest/gtest.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <string>

namespace pos {
namespace {

TEST(HalfWidthToFullWidth, WidensKanaLettersAndDigitsAndKeepsEverythingElse) {
    const std::pair<std::string, std::string> cases[] = {
        // Sound marks stay apart as combining marks: three characters, nothing composed.
        {"ﾊﾟﾝ", "ハ\u309Aン"},
        {"ｶﾞｯｺｳ", "カ\u3099ッコウ"},
        {"ｱｲｽ", "アイス"},
        {"A-1", "Ａ-１"},
        {"ｱ1", "ア１"},
        {"zZ09", "ｚＺ０９"},
        // Half-width punctuation, blanks and symbols have no entry.
        {"｢ｱ｣", "｢ア｣"},
        {"ｱ ･ｲ｡", "ア ･イ｡"},
        {"#%_\\", "#%_\\"},
        // Full-width text, characters outside the Basic Multilingual Plane and bytes
        // that are no UTF-8 pass through as they are.
        {"アイス水", "アイス水"},
        {"𠮷ｱ", "𠮷ア"},
        {"ｱ\xff\xfe", "ア\xff\xfe"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(HalfWidthToFullWidth::convertHalfWidthToFullWith(text), expected);
    }
}

// Every kana entry is the character's compatibility decomposition, as Unicode
// defines it, and the ASCII entries are the full-width forms: 120 entries.
TEST(HalfWidthToFullWidth, TableHoldsTheUnicodeNarrowFormsOfTheKatakanaBlock) {
    const auto& table = HalfWidthToFullWidth::mapCharHalfWidthToFullWidth();
    EXPECT_EQ(table.size(), 120u);

    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(status);
    ASSERT_TRUE(U_SUCCESS(status));
    for (char32_t c = 0xFF66; c <= 0xFF9F; ++c) {
        SCOPED_TRACE(static_cast<int>(c));
        const icu::UnicodeString decomposed = nfkd->normalize(icu::UnicodeString(static_cast<UChar32>(c)), status);
        ASSERT_TRUE(U_SUCCESS(status));
        ASSERT_EQ(decomposed.countChar32(), 1);
        ASSERT_EQ(table.count(c), 1u);
        EXPECT_EQ(static_cast<UChar32>(table.at(c)), decomposed.char32At(0));
    }
    for (char32_t c = 0x21; c <= 0x7E; ++c) {
        const bool alphanumeric = (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
        EXPECT_EQ(table.count(c), alphanumeric ? 1u : 0u) << static_cast<char>(c);
        if (alphanumeric) {
            EXPECT_EQ(table.at(c), c + 0xFEE0);
        }
    }
    for (char32_t c = 0xFF61; c <= 0xFF65; ++c) EXPECT_EQ(table.count(c), 0u) << static_cast<int>(c);
}

}  // namespace
}  // namespace pos
