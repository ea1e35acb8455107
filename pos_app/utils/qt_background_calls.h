#pragma once

#include <memory>

#include "application/background_calls.h"
#include "platform/serial_worker.h"

class QObject;

namespace pos {

// Steps on `worker` whose results come back to `context` on the UI thread,
// and are dropped once it is gone.
BackgroundCalls qtCallsOn(std::shared_ptr<SerialWorker> worker, QObject* context);

}  // namespace pos
