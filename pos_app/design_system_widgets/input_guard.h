#pragma once

#include <chrono>
#include <functional>

class QKeyEvent;
class QObject;
class QWidget;

namespace pos {

// Input belongs to the screen it was aimed at. The second press of a double
// press (a tap near the first one, or the same Enter, Space or Escape again)
// whose first press came before the page or dialog under it was shown, and
// that comes within the settling time of both, never acts on that screen; nor
// does an activating key held down since before the screen came. A first
// press on a new screen acts at once, and characters always pass, so a
// scanner's code is never cut.
//
// One filter of the application sees every key and press. Key readers (the
// scan areas) are offered each key before the guard decides, so a scan that
// ends while a dialog has just opened still reaches its reader.
class InputGuard {
public:
    // A second tap follows the first, and a screen shown by the first comes, well within this.
    static constexpr std::chrono::milliseconds kSettle{300};

    using Now = std::function<std::chrono::steady_clock::time_point()>;

    // What a key reader makes of a key.
    enum class KeyUse {
        none,     // not its key: the guard decides
        scanned,  // read as part of a scan: delivered as it is, unguarded
        taken,    // ended a scan the reader took: the key goes no further
    };
    using KeyReader = std::function<KeyUse(QObject* receiver, const QKeyEvent& event)>;

    // `screen` (a page or a dialog) is now on screen, or uncovered by a dialog
    // that ended: the second press of a press that came before it does not act on it.
    static void shown(QWidget* screen);
    // True while the screen of `widget` (or one around it) has been shown for less than the settling time.
    static bool settling(const QWidget* widget);
    // True when the key press now arriving at `widget` goes on a burst of
    // keys (any keys) that began before the screen around it was shown or
    // uncovered: a second Escape, Tab or Enter of the hand that closed a dialog.
    static bool strayKey(const QWidget* widget);

    // Offers every key to `reader` while `owner` lives; the latest reader is asked first.
    static void addKeyReader(QObject* owner, KeyReader reader);

    // Tests: the clock and the settling time (zero turns the guard off).
    static void setNow(Now now);
    static void setSettle(std::chrono::milliseconds settle);
    static std::chrono::milliseconds settle();
};

}  // namespace pos
