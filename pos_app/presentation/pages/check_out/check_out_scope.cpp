/*
 * Picks the worker for background calls: one for database steps, another for the server, both tied
 * to `context`.
 */
#include "presentation/pages/check_out/check_out_scope.h"

#include "utils/qt_background_calls.h"

namespace pos {

BackgroundCalls CheckOutScope::callsFor(QObject* context) const { return qtCallsOn(worker, context); }

BackgroundCalls CheckOutScope::networkCallsFor(QObject* context) const { return qtCallsOn(networkWorker, context); }

}  // namespace pos
