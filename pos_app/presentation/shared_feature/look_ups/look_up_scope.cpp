/*
 * Ties background calls on the scope's worker to a context object.
 */
#include "presentation/shared_feature/look_ups/look_up_scope.h"

#include "utils/qt_background_calls.h"

namespace pos {

BackgroundCalls LookUpScope::callsFor(QObject* context) const { return qtCallsOn(worker, context); }

}  // namespace pos
