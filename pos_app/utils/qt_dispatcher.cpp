#include "utils/qt_dispatcher.h"

#include <QMetaObject>

namespace pos {

void QtDispatcher::dispatch(std::function<void()> callback) {
    QObject* context = context_.data();
    if (!context) return;
    // Queued to the context's thread; Qt drops the call if the context is gone by then.
    QMetaObject::invokeMethod(context, std::move(callback), Qt::QueuedConnection);
}

}  // namespace pos
