#pragma once

#include <optional>
#include <string>

namespace pos {

// One key of a keyboard-wedge scanner (or of the keyboard), as the scan area
// sees it: a key that types a character, or a named key.
struct ScanKey {
    enum class Kind {
        character,    // `character` holds the code point (letters as capitals)
        enter,        // the main Enter key
        numpadEnter,  // the keypad's Enter key, which ends a code like Enter
        altLeft,
        altRight,
        shift,
        control,
        meta,
        capsLock,
        backspace,
        tab,
        escape,
        deleteKey,
        insert,
        home,
        end,
        pageUp,
        pageDown,
        arrowUp,
        arrowDown,
        arrowLeft,
        arrowRight,
        function,     // F1..F24: `number`
        numpadDigit,  // Numpad 0..9: `number`
        numpadDecimal,
        numpadAdd,
        numpadSubtract,
        numpadMultiply,
        numpadDivide,
        numpadEqual,
        numLock,
        scrollLock,
        printScreen,
        pause,
        contextMenu,
        unknown,
    };

    Kind kind = Kind::unknown;
    char32_t character = 0;
    int number = 0;

    static ScanKey of(Kind kind, int number = 0) { return ScanKey{kind, 0, number}; }
    static ScanKey typing(char32_t character) { return ScanKey{Kind::character, character, 0}; }
};

// The label a key adds to a scanned code: the character it types (letters as
// capitals; the keypad's digits as digits), or the key's name ("Backspace",
// "Tab", "Numpad Add").
// Modifier and lock keys pressed alone (Shift, Control, Alt, Meta, Caps Lock,
// Num Lock) and unknown keys have no label: a scanner presses Shift for capital
// letters and Num Lock for the keypad's digits.
std::string scanKeyLabel(const ScanKey& key);

// Collects the labels of the keys pressed while a scan area holds the focus and
// hands out a code at each ending key (Enter, the keypad's Enter or Left Alt).
// There is no timeout and no length limit.
class ScanCodeReader {
public:
    // Every press counts, also one the platform marks as an automatic repeat:
    // a fast scanner sends equal characters with equal timestamps.
    enum class Phase { down, up };

    // The completed code when `key` ends one (its "Backspace" labels removed;
    // possibly empty), otherwise none. Only key-downs count.
    std::optional<std::string> onKey(Phase phase, const ScanKey& key);

    const std::string& pending() const { return pending_; }

    static bool endsCode(const ScanKey& key) {
        using K = ScanKey::Kind;
        return key.kind == K::enter || key.kind == K::numpadEnter || key.kind == K::altLeft;
    }

private:
    std::string pending_;
};

}  // namespace pos
