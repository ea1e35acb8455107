/*
 * Makes background calls and separate login holders for the session's screens from the scope's
 * shared worker, navigation and services.
 */
#include "presentation/pages/app/session_scope.h"

#include "utils/qt_background_calls.h"

namespace pos {

BackgroundCalls SessionScope::callsFor(QObject* context) const { return qtCallsOn(worker, context); }

std::unique_ptr<AuthCubit> SessionScope::newAuthCubit(QObject* context) const {
    return std::make_unique<AuthCubit>(navigation, authServices, callsFor(context));
}

}  // namespace pos
