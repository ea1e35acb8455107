#pragma once

#include <chrono>

#include <QObject>
#include <QPointer>

#include "platform/dispatcher.h"

namespace pos {

// Hands results back to the UI thread, to a QObject that owns the callback:
// once the context is destroyed, late results are dropped. The context lives
// on the UI thread; it is looked at only there, never from the worker. What a
// callback throws is written to the debug log and goes no further. With a
// `delay` (a demonstration's answers), each result waits that long on a timer
// of the context before it is handed over.
class QtDispatcher final : public Dispatcher {
public:
    explicit QtDispatcher(QObject* context, std::chrono::milliseconds delay = std::chrono::milliseconds(0))
        : context_(context), delay_(delay) {}
    void dispatch(std::function<void()> callback) override;

private:
    QPointer<QObject> context_;
    std::chrono::milliseconds delay_;
};

}  // namespace pos
