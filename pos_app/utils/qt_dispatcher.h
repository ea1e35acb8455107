#pragma once

#include <QObject>
#include <QPointer>

#include "platform/dispatcher.h"

namespace pos {

// Hands results back to the UI thread, to a QObject that owns the callback:
// once the context is destroyed, late results are dropped. The context lives
// on the UI thread; it is looked at only there, never from the worker. What a
// callback throws is written to the debug log and goes no further.
class QtDispatcher final : public Dispatcher {
public:
    explicit QtDispatcher(QObject* context) : context_(context) {}
    void dispatch(std::function<void()> callback) override;

private:
    QPointer<QObject> context_;
};

}  // namespace pos
