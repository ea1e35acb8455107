/*
 * Writes one log line when a widget gets its first paint event, and names widgets by class for
 * such lines. Each call creates a filter object that deletes itself after that event or when the
 * widget is destroyed.
 */
#include "design_system_widgets/first_frame_log.h"

#include <utility>

#include <QEvent>
#include <QObject>
#include <QWidget>

#include "platform/debug_log.h"

namespace pos {
namespace {

class FirstFrameFilter : public QObject {
public:
    // Not the widget's child: a page's children are its content.
    FirstFrameFilter(QWidget* widget, std::string line) : line_(std::move(line)) {
        widget->installEventFilter(this);
        connect(widget, &QObject::destroyed, this, &QObject::deleteLater);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            debugLog()->info("{}", line_);
            watched->removeEventFilter(this);
            deleteLater();
        }
        // False lets the paint event go on to the widget; true would leave it undrawn.
        return false;
    }

private:
    std::string line_;
    bool done_ = false;
};

}  // namespace

void logFirstFrame(QWidget* widget, std::string line) {
    if (widget) new FirstFrameFilter(widget, std::move(line));
}

// In pos::ErrorDialog the last colons start at 3, so the name starts at 5: ErrorDialog. A class
// without Q_OBJECT gives the name of its nearest base that has it.
std::string screenName(const QWidget* widget) {
    if (!widget) return {};
    const std::string name = widget->metaObject()->className();
    const auto colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

}  // namespace pos
