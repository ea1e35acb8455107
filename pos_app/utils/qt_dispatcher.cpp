#include "utils/qt_dispatcher.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace pos {

void QtDispatcher::dispatch(std::function<void()> callback) {
    // The worker must not touch the context: the UI thread may be deleting it
    // right now. The call goes to the application object, which outlives
    // every screen, and the guard is read on the UI thread when it runs.
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    QMetaObject::invokeMethod(
        application,
        [context = context_, callback = std::move(callback)] {
            if (context) callback();
        },
        Qt::QueuedConnection);
}

}  // namespace pos
