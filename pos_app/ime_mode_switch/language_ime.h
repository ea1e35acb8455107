/*
 * Names the input modes that a control can ask for and pairs each with its text through an
 * EnumTexts specialization. The channel implementation fills its method names from this table,
 * while languageImeText() puts the enum's name in front for a qualified form. A mode added to the
 * enum needs a row in the table too: without one, MethodChannelImeModeSwitch::setLanguageIme()
 * throws at its name lookup.
 */
#pragma once

#include <string>
#include <utility>

#include "domain/core/enum_texts.h"

namespace pos {

// The input mode that a control wants; its text is the plug-in's method name.
enum class LanguageIme {
    japaneseHiraganaIme,
    japaneseFullWidthKatakanaIme,
    japaneseHalfWidthKatakanaIme,
    japaneseHalfWidthAlphanumericIme,
    englishIme,
    arabicIme,
    malayalamIme,
    hindiIme,
    spanishIme,
    frenchIme,
    russianIme,
    chineseIme,
    dutchIme,
    germanIme,
    italianIme,
};

template <>
struct EnumTexts<LanguageIme> {
    // The texts are written out separately from the enumerators, so renaming an enumerator leaves
    // the method name sent to the plug-in as it was.
    static constexpr std::pair<LanguageIme, std::string_view> values[] = {
        {LanguageIme::japaneseHiraganaIme, "japaneseHiraganaIme"},
        {LanguageIme::japaneseFullWidthKatakanaIme, "japaneseFullWidthKatakanaIme"},
        {LanguageIme::japaneseHalfWidthKatakanaIme, "japaneseHalfWidthKatakanaIme"},
        {LanguageIme::japaneseHalfWidthAlphanumericIme, "japaneseHalfWidthAlphanumericIme"},
        {LanguageIme::englishIme, "englishIme"},
        {LanguageIme::arabicIme, "arabicIme"},
        {LanguageIme::malayalamIme, "malayalamIme"},
        {LanguageIme::hindiIme, "hindiIme"},
        {LanguageIme::spanishIme, "spanishIme"},
        {LanguageIme::frenchIme, "frenchIme"},
        {LanguageIme::russianIme, "russianIme"},
        {LanguageIme::chineseIme, "chineseIme"},
        {LanguageIme::dutchIme, "dutchIme"},
        {LanguageIme::germanIme, "germanIme"},
        {LanguageIme::italianIme, "italianIme"},
    };
    static constexpr std::string_view name = "LanguageIme";
};

// "LanguageIme.englishIme".
inline std::string languageImeText(LanguageIme mode) {
    return std::string(EnumTexts<LanguageIme>::name) + "." + std::string(enumText(mode));
}

}  // namespace pos
