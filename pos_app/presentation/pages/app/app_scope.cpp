#include "presentation/pages/app/app_scope.h"

#include "utils/qt_dispatcher.h"

namespace pos {

BackgroundCalls AppScope::callsFor(QObject* context) const {
    return BackgroundCalls(worker, std::make_shared<QtDispatcher>(context));
}

std::unique_ptr<AuthCubit> AppScope::newAuthCubit(QObject* context) const {
    return std::make_unique<AuthCubit>(navigation, authServices, callsFor(context));
}

}  // namespace pos
