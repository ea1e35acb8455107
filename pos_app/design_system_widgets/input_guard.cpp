#include "design_system_widgets/input_guard.h"

#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "platform/debug_log.h"

namespace pos {
namespace {

constexpr const char* kShownAt = "pos_input_guard_shown_at";

using Clock = std::chrono::steady_clock;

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

    InputGuard::Now now = [] { return Clock::now(); };
    std::chrono::milliseconds settle = InputGuard::kSettle;
    std::vector<Reader> readers;

    qint64 stamp() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(now().time_since_epoch()).count();
    }

    bool settling(const QWidget* widget) const {
        if (settle.count() <= 0) return false;
        const qint64 at = stamp();
        for (const QWidget* w = widget; w; w = w->parentWidget()) {
            const QVariant shown = w->property(kShownAt);
            if (shown.isValid() && at - shown.toLongLong() < settle.count()) return true;
        }
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                return key(watched, *static_cast<QKeyEvent*>(event));
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
                return refused(watched, "a press");
            default:
                return false;
        }
    }

private:
    explicit GuardFilter(QObject* parent) : QObject(parent) {}

    bool key(QObject* watched, const QKeyEvent& event) {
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
        return activates(event) && refused(watched, "a key");
    }

    bool refused(QObject* watched, const char* what) const {
        if (!watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!settling(widget)) return false;
        const std::string name = widget->objectName().isEmpty() ? std::string(widget->metaObject()->className())
                                                                : widget->objectName().toStdString();
        debugLog()->info("input guard: {} on {} came before its screen settled: ignored", what, name);
        return true;
    }
};

}  // namespace

void InputGuard::shown(QWidget* screen) {
    if (!screen) return;
    GuardFilter& filter = GuardFilter::instance();
    screen->setProperty(kShownAt, filter.stamp());
}

bool InputGuard::settling(const QWidget* widget) { return GuardFilter::instance().settling(widget); }

void InputGuard::addKeyReader(QObject* owner, KeyReader reader) {
    auto& readers = GuardFilter::instance().readers;
    std::erase_if(readers, [](const Reader& r) { return !r.owner; });
    readers.push_back(Reader{owner, std::move(reader)});
}

void InputGuard::setNow(Now now) {
    GuardFilter::instance().now = now ? std::move(now) : Now([] { return Clock::now(); });
}

void InputGuard::setSettle(std::chrono::milliseconds settle) { GuardFilter::instance().settle = settle; }

std::chrono::milliseconds InputGuard::settle() { return GuardFilter::instance().settle; }

}  // namespace pos
