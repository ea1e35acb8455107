#pragma once

#include <cstdint>
#include <ostream>

namespace ime_mode_switch {

// The input method's modes before each switch, so that a mode the switch keeps is told
// apart from one it sets.
inline constexpr std::uint32_t conversionBefore = 0x19;  // native, full shape, roman
inline constexpr std::uint32_t sentenceBefore = 0x8;

struct InputModeCase {
    const char* method;
    const char* layoutId;
    bool readsCurrentModes;
    std::uint32_t conversion;
    std::uint32_t sentence;
};

// Failure messages name the case, not its bytes.
inline void PrintTo(const InputModeCase& mode, std::ostream* out) { *out << mode.method; }

// Every input mode the channel names, with the layout and the modes a switch leaves.
inline constexpr InputModeCase inputModeCases[] = {
    {"japaneseHiraganaIme", "00000411", false, 9, 0},
    {"japaneseFullWidthKatakanaIme", "00000411", false, 11, 0},
    {"japaneseHalfWidthKatakanaIme", "00000411", false, 3, 0},
    {"japaneseHalfWidthAlphanumericIme", "00000411", false, 0, 0},
    {"englishIme", "00000409", true, 0, sentenceBefore},
    {"arabicIme", "00000401", true, conversionBefore, sentenceBefore},
    {"malayalamIme", "0000044C", true, conversionBefore, sentenceBefore},
    {"hindiIme", "00000439", true, conversionBefore, sentenceBefore},
    {"spanishIme", "0000040A", true, conversionBefore, sentenceBefore},
    {"frenchIme", "0000040C", true, conversionBefore, sentenceBefore},
    {"russianIme", "00000419", true, conversionBefore, sentenceBefore},
    {"chineseIme", "00000804", true, conversionBefore, sentenceBefore},
    {"dutchIme", "00000413", true, conversionBefore, sentenceBefore},
    {"germanIme", "00000407", true, conversionBefore, sentenceBefore},
    {"italianIme", "00000410", true, conversionBefore, sentenceBefore},
};

}  // namespace ime_mode_switch
