/*
 * Holds the fixed data behind a switch of input mode. A method name leads through modeTable to a
 * language, and that language leads through layoutTable to a layout identifier. Japanese names
 * also get conversion bits from japaneseConversionMode.
 */
#include "ime_mode_tables.h"

#include "ime_api.h"

namespace ime_mode_switch {

std::map<std::string, std::string> modeTable() {
    return {
        {"japaneseHiraganaIme", "Japanese"},
        {"japaneseFullWidthKatakanaIme", "Japanese"},
        {"japaneseHalfWidthKatakanaIme", "Japanese"},
        {"japaneseHalfWidthAlphanumericIme", "Japanese"},
        {"englishIme", "English"},
        {"arabicIme", "Arabic"},
        {"malayalamIme", "Malayalam"},
        {"hindiIme", "Hindi"},
        {"spanishIme", "Spanish"},
        {"frenchIme", "French"},
        {"russianIme", "Russian"},
        {"chineseIme", "Chinese"},
        {"dutchIme", "Dutch"},
        {"germanIme", "German"},
        {"italianIme", "Italian"},
    };
}

// The keys must be spelled exactly like the languages in modeTable; a language without an entry
// makes switchTo ask for an empty identifier.
std::map<std::string, std::string> layoutTable() {
    return {
        {"English", "00000409"}, {"Japanese", "00000411"}, {"Malayalam", "0000044C"}, {"Hindi", "00000439"},
        {"Arabic", "00000401"},  {"Spanish", "0000040A"},  {"French", "0000040C"},    {"Russian", "00000419"},
        {"Chinese", "00000804"}, {"Dutch", "00000413"},    {"German", "00000407"},    {"Italian", "00000410"},
    };
}

std::optional<std::uint32_t> japaneseConversionMode(const std::string& methodName) {
    // The bits add up to 1 + 8 = 9 here, 11 for full-width katakana and 3 for half-width.
    if (methodName == "japaneseHiraganaIme") return conversionNative | conversionFullShape;
    if (methodName == "japaneseFullWidthKatakanaIme") {
        return conversionNative | conversionKatakana | conversionFullShape;
    }
    if (methodName == "japaneseHalfWidthKatakanaIme") return conversionNative | conversionKatakana;
    // Zero is a mode to set, unlike nullopt, which makes switchTo start from the current status.
    if (methodName == "japaneseHalfWidthAlphanumericIme") return 0u;
    return std::nullopt;
}

}  // namespace ime_mode_switch
