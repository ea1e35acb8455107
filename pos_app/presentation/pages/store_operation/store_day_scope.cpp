/*
 * Both methods bind a worker to the caller's context through qtCallsOn(); they differ only in the
 * worker.
 */
#include "presentation/pages/store_operation/store_day_scope.h"

#include "utils/qt_background_calls.h"

namespace pos {

BackgroundCalls StoreDayScope::callsFor(QObject* context) const { return qtCallsOn(worker, context); }

BackgroundCalls StoreDayScope::deviceCallsFor(QObject* context) const { return qtCallsOn(deviceWorker, context); }

}  // namespace pos
