#include "design_system_widgets/input_guard.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include "platform/debug_log.h"

namespace pos {
namespace {

constexpr const char* kShownAt = "pos_input_guard_shown_at";

using SteadyClock = std::chrono::steady_clock;

struct Reader {
    QPointer<QObject> owner;
    InputGuard::KeyReader read;
};

bool activates(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
        case Qt::Key_Escape:
        case Qt::Key_Select:
            return true;
        default:
            return false;
    }
}

// A second press is at most this far from the first, in pixels.
constexpr qreal kSlop = 24;

class GuardFilter : public QObject {
public:
    static GuardFilter& instance() {
        // Made once, with the application; installed on it at first use.
        static auto* filter = [] {
            auto* made = new GuardFilter(qApp);
            qApp->installEventFilter(made);
            return made;
        }();
        return *filter;
    }

    InputGuard::Now now = [] { return SteadyClock::now(); };
    std::chrono::milliseconds settle = InputGuard::kSettle;
    std::vector<Reader> readers;

    qint64 stamp() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(now().time_since_epoch()).count();
    }

    // When the latest screen around `widget` was shown; none when none was.
    static std::optional<qint64> shownAt(const QWidget* widget) {
        std::optional<qint64> latest;
        for (const QWidget* w = widget; w; w = w->parentWidget()) {
            const QVariant shown = w->property(kShownAt);
            if (shown.isValid() && (!latest || shown.toLongLong() > *latest)) latest = shown.toLongLong();
        }
        return latest;
    }

    bool settling(const QWidget* widget) const {
        const std::optional<qint64> shown = shownAt(widget);
        return settle.count() > 0 && shown && stamp() - *shown < settle.count();
    }

    bool strayKey(const QWidget* widget) const { return aimedBefore(widget, anyKeys_, anyKeyGoesOn_); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                return key(watched, *static_cast<QKeyEvent*>(event));
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                return mouse(watched, *static_cast<QMouseEvent*>(event));
            default:
                return false;
        }
    }

private:
    // One physical press, as it climbs from the control under it to the window.
    struct Seen {
        const QEvent* event = nullptr;
        QEvent::Type type = QEvent::None;
        quint64 timestamp = 0;
        QPointer<QObject> receiver;
        bool dropped = false;

        bool carries(const QObject* watched, const QInputEvent& e) const {
            if (&e != event || e.type() != type || e.timestamp() != timestamp || !receiver) return false;
            for (const QObject* up = receiver; up; up = up->parent()) {
                if (up == watched) return true;
            }
            return false;
        }
        void note(const QObject* watched, const QInputEvent& e, bool drop) {
            event = &e;
            type = e.type();
            timestamp = e.timestamp();
            receiver = const_cast<QObject*>(watched);
            dropped = drop;
        }
    };

    explicit GuardFilter(QObject* parent) : QObject(parent) {}

    // Presses close together (a double or triple tap) make one burst.
    struct Burst {
        std::optional<qint64> first;  // when the burst began
        std::optional<qint64> last;   // its latest press
        quint64 lastSent = 0;         // the latest press's own time, from the window system (0: none)
        bool soonSent = false;        // the latest press was sent right after the one before

        // Adds a press seen at `at` and sent at `sent`; true when it goes on
        // the burst before it. A press that waited behind a slow screen
        // build is seen late, but its own time still tells the second tap.
        bool add(qint64 at, quint64 sent, qint64 within, bool near) {
            const bool soonSeen = last && at - *last < within;
            soonSent = sent && lastSent && sent >= lastSent && sent - lastSent < quint64(within);
            const bool goesOn = near && (soonSeen || soonSent);
            if (!goesOn) first = at;
            last = at;
            lastSent = sent;
            return goesOn;
        }
    };

    // A later press of a burst that began before the screen it lands on was
    // shown, a moment ago.
    bool aimedBefore(const QWidget* widget, const Burst& burst, bool goesOn) const {
        if (settle.count() <= 0 || !goesOn) return false;
        const std::optional<qint64> shown = shownAt(widget);
        // Sent right after a press that came before the screen: aimed before
        // it, however long the screen took to build.
        return shown && *burst.first <= *shown && (burst.soonSent || stamp() - *shown < settle.count());
    }

    bool mouse(QObject* watched, const QMouseEvent& event) {
        if (!watched->isWidgetType()) return false;
        if (mouseSeen_.carries(watched, event)) return mouseSeen_.dropped;
        const auto* widget = static_cast<const QWidget*>(watched);
        bool drop = false;
        // A window's second press in the place of the first, soon after it,
        // reaches the widgets as a double click alone: that is the press. A
        // double click during a press seen here goes with that press.
        const bool press =
            event.type() == QEvent::MouseButtonPress || (event.type() == QEvent::MouseButtonDblClick && !pressHeld_);
        switch (press ? QEvent::MouseButtonPress : event.type()) {
            case QEvent::MouseButtonPress: {
                const QPointF at = event.globalPosition();
                const bool near = lastPressAt_ && QLineF(*lastPressAt_, at).length() <= kSlop;
                drop = aimedBefore(widget, taps_, taps_.add(stamp(), event.timestamp(), settle.count(), near));
                lastPressAt_ = at;
                swallowing_ = drop;
                pressHeld_ = true;
                break;
            }
            case QEvent::MouseButtonDblClick:
                drop = swallowing_;
                break;
            default:  // the release that ends a dropped press goes with it
                drop = std::exchange(swallowing_, false);
                pressHeld_ = false;
                break;
        }
        mouseSeen_.note(watched, event, drop);
        if (drop && press) log("a second tap", widget);
        return drop;
    }

    bool key(QObject* watched, const QKeyEvent& event) {
        // Every press, whichever key, at the focused control: counted before
        // the readers are asked, who may ask whether it strays.
        if (event.type() == QEvent::KeyPress && !event.isAutoRepeat() && watched == QApplication::focusWidget() &&
            !anySeen_.carries(watched, event)) {
            anyKeyGoesOn_ = anyKeys_.add(stamp(), event.timestamp(), settle.count(), true);
            anySeen_.note(watched, event, false);
        }
        // A copy: a reader may add or drop readers.
        const std::vector<Reader> asked(readers.rbegin(), readers.rend());
        for (const Reader& reader : asked) {
            if (!reader.owner) continue;
            switch (reader.read(watched, event)) {
                case InputGuard::KeyUse::taken:
                    return true;
                case InputGuard::KeyUse::scanned:
                    return false;
                case InputGuard::KeyUse::none:
                    break;
            }
        }
        if (!activates(event) || !watched->isWidgetType()) return false;
        if (keySeen_.carries(watched, event)) return keySeen_.dropped;
        // Decided once, where the key arrives: at the focused control.
        if (watched != QApplication::focusWidget()) return false;
        const auto* widget = static_cast<const QWidget*>(watched);
        const int code = event.key();
        bool drop = false;
        if (event.type() == QEvent::KeyPress) {
            Burst& presses = keys_[code];
            if (event.isAutoRepeat()) {
                // Held down since before the screen came: never the screen's.
                const std::optional<qint64> shown = shownAt(widget);
                drop = presses.last && shown && *presses.last <= *shown;
            } else {
                drop = aimedBefore(widget, presses, presses.add(stamp(), event.timestamp(), settle.count(), true));
            }
            if (drop) swallowedKeys_.push_back(code);
        } else {
            const auto it = std::find(swallowedKeys_.begin(), swallowedKeys_.end(), code);
            drop = it != swallowedKeys_.end();
            if (drop && !event.isAutoRepeat()) swallowedKeys_.erase(it);
        }
        keySeen_.note(watched, event, drop);
        if (drop && event.type() == QEvent::KeyPress) log("a second key press", widget);
        return drop;
    }

    static void log(const char* what, const QWidget* widget) {
        const std::string name = widget->objectName().isEmpty() ? std::string(widget->metaObject()->className())
                                                                : widget->objectName().toStdString();
        debugLog()->info("input guard: {} on {} was aimed at the screen before: ignored", what, name);
    }

    Burst taps_;
    std::optional<QPointF> lastPressAt_;
    bool swallowing_ = false;
    bool pressHeld_ = false;  // a press was seen and its release not yet
    std::map<int, Burst> keys_;
    std::vector<int> swallowedKeys_;
    Seen mouseSeen_;
    Seen keySeen_;
    Burst anyKeys_;  // presses of any key close together
    bool anyKeyGoesOn_ = false;
    Seen anySeen_;
};

}  // namespace

void InputGuard::shown(QWidget* screen) {
    if (!screen) return;
    GuardFilter& filter = GuardFilter::instance();
    screen->setProperty(kShownAt, filter.stamp());
}

bool InputGuard::settling(const QWidget* widget) { return GuardFilter::instance().settling(widget); }

bool InputGuard::strayKey(const QWidget* widget) { return GuardFilter::instance().strayKey(widget); }

void InputGuard::addKeyReader(QObject* owner, KeyReader reader) {
    auto& readers = GuardFilter::instance().readers;
    std::erase_if(readers, [](const Reader& r) { return !r.owner; });
    readers.push_back(Reader{owner, std::move(reader)});
}

void InputGuard::setNow(Now now) {
    GuardFilter::instance().now = now ? std::move(now) : Now([] { return SteadyClock::now(); });
}

void InputGuard::setSettle(std::chrono::milliseconds settle) { GuardFilter::instance().settle = settle; }

std::chrono::milliseconds InputGuard::settle() { return GuardFilter::instance().settle; }

}  // namespace pos
