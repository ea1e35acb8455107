/*
 * Gives every call its own undelayed QtDispatcher, while the worker may be shared.
 */
#include "utils/qt_background_calls.h"

#include "utils/qt_dispatcher.h"

namespace pos {

BackgroundCalls qtCallsOn(std::shared_ptr<SerialWorker> worker, QObject* context) {
    return BackgroundCalls(std::move(worker), std::make_shared<QtDispatcher>(context));
}

}  // namespace pos
