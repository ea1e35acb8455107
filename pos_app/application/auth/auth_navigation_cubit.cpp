/*
 * Chooses the window's first state on the store worker and publishes it, or the failure, together
 * with a new start outcome.
 */
#include "application/auth/auth_navigation_cubit.h"

#include "application/auth/saved_login.h"
#include "application/failure_message.h"
#include "platform/debug_log.h"

namespace pos {

void AuthNavigationCubit::resolveStartState() {
    operations_.enqueue(
        "resolveStartState",
        [this](const OperationQueue::Handle& op) {
            calls_.run(
                [registers = registers_, local = local_] {
                    // Without a readable saved login the session is not even asked for, and an
                    // open session alone does not count as logged in.
                    if (readSavedLogin(*local) && registers->inSession()) return AuthNavigationState::authorized;
                    return stateWithoutLogin(*registers);
                },
                op.finish([this](AuthNavigationState first) {
                    emit(AuthNavigation{first, state().start.next()});
                }),
                op.failure());
        },
        [this](std::exception_ptr error) {
            debugLog()->error("the first state could not be chosen: {}", describeFailure(error));
            // Copied so that the window stays where it was; only the start outcome changes.
            AuthNavigation next = state();
            next.start = next.start.next(failureMessage(error));
            emit(std::move(next));
        });
}

}  // namespace pos
