/*
 * Ties background calls to the store worker or the device worker, with the given object as their
 * context.
 */
#include "presentation/pages/settings/settings_scope.h"

#include "utils/qt_background_calls.h"

namespace pos {

BackgroundCalls SettingsScope::callsFor(QObject* context) const { return qtCallsOn(worker, context); }

BackgroundCalls SettingsScope::deviceCallsFor(QObject* context) const { return qtCallsOn(deviceWorker, context); }

}  // namespace pos
