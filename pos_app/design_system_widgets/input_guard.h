#pragma once

#include <chrono>
#include <functional>

class QKeyEvent;
class QObject;
class QWidget;

namespace pos {

// Input belongs to the screen it was aimed at. A page or dialog that has just
// been shown takes no press and no activating key (Enter, Space, Escape) for
// a moment: the second tap of a double tap, or a key pressed before the
// screen came, was aimed at the screen before and never acts on this one.
// Characters pass, so a scanner's code is never cut.
//
// One filter of the application sees every key and press. Key readers (the
// scan areas) are offered each key before the guard decides, so a scan that
// ends while a dialog has just opened still reaches its reader.
class InputGuard {
public:
    // A second tap follows the first well within this.
    static constexpr std::chrono::milliseconds kSettle{300};

    using Now = std::function<std::chrono::steady_clock::time_point()>;

    // What a key reader makes of a key.
    enum class KeyUse {
        none,     // not its key: the guard decides
        scanned,  // read as part of a scan: delivered as it is, unguarded
        taken,    // ended a scan the reader took: the key goes no further
    };
    using KeyReader = std::function<KeyUse(QObject* receiver, const QKeyEvent& event)>;

    // `screen` (a page or a dialog) is now on screen; presses on it and its
    // controls count from kSettle on.
    static void shown(QWidget* screen);
    // True while `widget`'s screen (or one around it) has been shown for less than the settling time.
    static bool settling(const QWidget* widget);

    // Offers every key to `reader` while `owner` lives; the latest reader is asked first.
    static void addKeyReader(QObject* owner, KeyReader reader);

    // Tests: the clock and the settling time (zero turns the guard off).
    static void setNow(Now now);
    static void setSettle(std::chrono::milliseconds settle);
    static std::chrono::milliseconds settle();
};

}  // namespace pos
