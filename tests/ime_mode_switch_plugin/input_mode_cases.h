#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "ime_mode_tables.h"

namespace ime_mode_switch {

// The input method's modes before each switch, so that a mode the switch keeps is told
// apart from one it sets.
inline constexpr std::uint32_t conversionBefore = 0x19;  // native, full shape, roman
inline constexpr std::uint32_t sentenceBefore = 0x8;

struct InputModeCase {
    std::string method;
    std::string layoutId;
    bool readsCurrentModes;
    std::uint32_t conversion;
    std::uint32_t sentence;
};

// Failure messages name the case, not its bytes.
inline void PrintTo(const InputModeCase& mode, std::ostream* out) { *out << mode.method; }

// Modes whose outcome is known from outside the plug-in: the Windows layout identifiers of
// Japanese, English and German, and the IME conversion bits of each Japanese input (native 1,
// katakana 2, full shape 8). Japanese modes set their bits outright; English turns conversion
// off and keeps the sentence mode.
inline const std::vector<InputModeCase>& knownInputModes() {
    static const std::vector<InputModeCase> known = {
        {"japaneseHiraganaIme", "00000411", false, 9, 0},
        {"japaneseFullWidthKatakanaIme", "00000411", false, 11, 0},
        {"japaneseHalfWidthKatakanaIme", "00000411", false, 3, 0},
        {"japaneseHalfWidthAlphanumericIme", "00000411", false, 0, 0},
        {"englishIme", "00000409", true, 0, sentenceBefore},
        {"germanIme", "00000407", true, conversionBefore, sentenceBefore},
    };
    return known;
}

// Every mode of the plug-in's own table and what a switch to it leaves: a known mode as
// written above; any other loads the layout the table gives its language and keeps the
// modes the input method has. A row added to the table is covered without a copy here.
inline std::vector<InputModeCase> inputModeCases() {
    const auto layouts = layoutTable();
    std::vector<InputModeCase> cases;
    for (const auto& [method, language] : modeTable()) {
        InputModeCase mode{method, "", true, conversionBefore, sentenceBefore};
        for (const InputModeCase& known : knownInputModes()) {
            if (known.method == method) mode = known;
        }
        if (mode.layoutId.empty()) {
            const auto layout = layouts.find(language);
            mode.layoutId = layout != layouts.end() ? layout->second : "no layout for " + language;
        }
        cases.push_back(mode);
    }
    return cases;
}

}  // namespace ime_mode_switch
