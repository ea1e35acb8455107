#pragma once

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace pos::test {

// Taps on a shown top-level widget as the window system reports them: each a
// press and a release stamped by the window system's clock, read by Qt as a
// real window's input. So a second press soon after the first in the same
// place reaches the widgets as a double click, not as a press, as on a till.
class WindowTaps {
public:
    explicit WindowTaps(QWidget* window) : window_(window) {
        // Well after QTest's own clicks, which are no part of a double click here.
        sent_ = QTest::lastMouseTimestamp + kApart;
    }
    ~WindowTaps() { QTest::lastMouseTimestamp = sent_ + kApart; }
    WindowTaps(const WindowTaps&) = delete;
    WindowTaps& operator=(const WindowTaps&) = delete;

    // A tap at `at`, `after` milliseconds after the tap before was sent.
    void tap(QPoint at, int after) {
        sent_ += after;
        QWindow* handle = window_->windowHandle();
        const QPointF local(at);
        const QPointF global(window_->mapToGlobal(at));
        qt_handleMouseEvent(handle, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                            Qt::NoModifier, sent_);
        qt_handleMouseEvent(handle, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                            Qt::NoModifier, sent_ + kHeld);
    }

    // Far enough apart for no double click.
    static constexpr int kApart = 10'000;
    // How long a finger rests on the glass.
    static constexpr int kHeld = 10;

private:
    QWidget* window_;
    int sent_ = 0;
};

}  // namespace pos::test
