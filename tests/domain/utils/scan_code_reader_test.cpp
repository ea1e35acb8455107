/*
 * Plays sequences of key events into a ScanCodeReader and compares the codes it delivers, and the
 * text it still holds, with what each row expects. The helpers down and up build the events, and
 * read runs one sequence through one reader and gathers the result as an Outcome. A second test
 * pins the label of single keys, the same spelling that named keys such as Tab and F5 leave inside
 * a code.
 */
#include "domain/utils/scan_code_reader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace pos {
namespace {

using K = ScanKey::Kind;
using Phase = ScanCodeReader::Phase;

struct Press {
    Phase phase;
    ScanKey key;
};

// A plain char such as '4' converts to char32_t and lands here, while a K picks the overload
// below.
Press down(char32_t c) { return {Phase::down, ScanKey::typing(c)}; }
// The number matters for kinds that come in series: K::numpadDigit with 4 is the keypad's 4, and
// K::function with 5 is F5.
Press down(K kind, int number = 0) { return {Phase::down, ScanKey::of(kind, number)}; }
Press up(char32_t c) { return {Phase::up, ScanKey::typing(c)}; }

// The codes delivered for a burst of key events, and what is left pending.
struct Outcome {
    std::vector<std::string> codes;
    std::string pending;
};

Outcome read(const std::vector<Press>& presses) {
    // One reader takes the whole burst, so text typed after an ending key is carried on: 1, 2,
    // Enter, 3, 4 gives the code "12" and leaves "34" pending. A new one for each call keeps
    // leftovers out of the next case.
    ScanCodeReader reader;
    Outcome outcome;
    for (const Press& press : presses) {
        // The test is whether a code was delivered, not whether it has text, so Enter alone yields
        // one empty code instead of none.
        if (auto code = reader.onKey(press.phase, press.key)) outcome.codes.push_back(*code);
    }
    outcome.pending = reader.pending();
    return outcome;
}

TEST(ScanCodeReader, KeyBurstsBecomeCodes) {
    struct Case {
        const char* name;
        std::vector<Press> presses;
        std::vector<std::string> codes;
        std::string pending;
    };
    // Letters are expected as capitals however they were typed: in the Shift row, S, T, 1 and a
    // small a become "ST1A", and the modifier keys between them add nothing.
    const Case cases[] = {
        {"digits then Enter", {down('4'), down('9'), down('0'), down('1'), down(K::enter)}, {"4901"}, ""},
        {"Left Alt ends a code and leaves no trace",
         {down('4'), down('9'), down('0'), down('1'), down(K::altLeft)},
         {"4901"},
         ""},
        {"Backspace has no effect on the code",
         {down('1'), down('2'), down(K::backspace), down('3'), down(K::enter)},
         {"123"},
         ""},
        {"the keypad's Enter ends a code like Enter",
         {down('1'), down(K::numpadEnter), down('2'), down(K::enter)},
         {"1", "2"},
         ""},
        {"the keypad's digits are digits",
         {down(K::numpadDigit, 1), down(K::numpadDigit, 0), down('0'), down(K::numpadDigit, 9), down(K::numpadEnter)},
         {"1009"},
         ""},
        {"a keypad's digits typed with Num Lock around each arrive clean",
         {down(K::numLock), down(K::numpadDigit, 4), down(K::numLock), down(K::numpadDigit, 9), down('1'),
          down(K::numLock), down(K::numpadEnter)},
         {"491"},
         ""},
        {"Enter alone delivers the empty text", {down(K::enter)}, {""}, ""},
        {"equal characters pressed in a row all count",
         {down('1'), up('1'), down('0'), up('0'), down('0'), up('0'), down('0'), up('0'), down(K::enter)},
         {"1000"},
         ""},
        {"key-ups change nothing", {up('5'), {Phase::up, ScanKey::of(K::enter)}}, {}, ""},
        {"capitals typed with Shift arrive clean",
         {down(K::shift), down('S'), down(K::shift), down('T'), down('1'), down(K::capsLock), down('a'),
          down(K::control), down(K::meta), down(K::altRight), down(K::enter)},
         {"ST1A"},
         ""},
        {"other named keys stay in the code",
         {down('1'), down(K::tab), down(K::numpadDigit, 3), down(K::function, 5), down(K::enter)},
         {"1Tab3F5"},
         ""},
        {"a code runs on until its ending key, however long",
         {down('1'), down('2'), down(K::enter), down('3'), down('4')},
         {"12"},
         "34"},
        {"two codes in a row", {down('A'), down(K::enter), down('B'), down(K::altLeft)}, {"A", "B"}, ""},
        {"unknown keys and control characters add nothing",
         {down(K::unknown), down(char32_t{0x01}), down('9'), down(K::enter)},
         {"9"},
         ""},
        {"non-Latin characters are kept", {down(U'ｱ'), down(K::enter)}, {"ｱ"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = read(c.presses);
        EXPECT_EQ(outcome.codes, c.codes);
        EXPECT_EQ(outcome.pending, c.pending);
    }
}

// The modifier and lock keys that bursts must swallow have an empty label here. Backspace does
// have one, yet a burst expects it to add no text, so the label alone does not decide what enters
// a code.
TEST(ScanCodeReader, KeysAreLabelledAsTheKeyboardNamesThem) {
    struct Case {
        ScanKey key;
        const char* label;
    };
    // A keypad digit carries the same label as the typed digit, which lets a code such as "1009"
    // mix both.
    const Case cases[] = {
        {ScanKey::typing('a'), "A"},
        {ScanKey::typing('Z'), "Z"},
        {ScanKey::typing('0'), "0"},
        {ScanKey::typing(' '), " "},
        {ScanKey::typing('-'), "-"},
        {ScanKey::of(K::backspace), "Backspace"},
        {ScanKey::of(K::tab), "Tab"},
        {ScanKey::of(K::numpadDigit, 1), "1"},
        {ScanKey::of(K::numpadAdd), "Numpad Add"},
        {ScanKey::of(K::numpadEnter), "Numpad Enter"},
        {ScanKey::of(K::arrowLeft), "Arrow Left"},
        {ScanKey::of(K::pageDown), "Page Down"},
        {ScanKey::of(K::function, 12), "F12"},
        {ScanKey::of(K::shift), ""},
        {ScanKey::of(K::control), ""},
        {ScanKey::of(K::altLeft), ""},
        {ScanKey::of(K::altRight), ""},
        {ScanKey::of(K::meta), ""},
        {ScanKey::of(K::capsLock), ""},
        {ScanKey::of(K::numLock), ""},
        {ScanKey::of(K::scrollLock), "Scroll Lock"},
        {ScanKey::of(K::unknown), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(scanKeyLabel(c.key), c.label);
    }
}

}  // namespace
}  // namespace pos
