#include "utils/qt_dispatcher.h"

#include <exception>

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include "platform/debug_log.h"

namespace pos {

void QtDispatcher::dispatch(std::function<void()> callback) {
    // The worker must not touch the context: the UI thread may be deleting it
    // right now. The call goes to the application object, which outlives
    // every screen, and the guard is read on the UI thread when it runs.
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    QMetaObject::invokeMethod(
        application,
        [context = context_, delay = delay_, callback = std::move(callback)]() mutable {
            if (!context) return;
            // Nothing may leave a Qt event handler. The state holders hand their
            // own failures on before this; what still arrives is only logged.
            auto handOver = [callback = std::move(callback)] {
                try {
                    callback();
                } catch (...) {
                    debugLog()->error("a result handed back to the screens failed: {}",
                                      describeFailure(std::current_exception()));
                }
            };
            if (delay.count() > 0) {
                QTimer::singleShot(delay, context.data(), std::move(handOver));
            } else {
                handOver();
            }
        },
        Qt::QueuedConnection);
}

}  // namespace pos
