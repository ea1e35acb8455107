/*
 * Reads the store's name once through calls_ and publishes it as state. The constructor queues the
 * read; its result and its failure both come back through the queue, and each emits a new outcome.
 */
#include "application/register/store_name_cubit.h"

#include <utility>

#include "application/failure_message.h"
#include "platform/debug_log.h"

namespace pos {

StoreNameCubit::StoreNameCubit(Services services, BackgroundCalls calls)
    : StateHolder(StoreNameState{}), services_(std::move(services)), calls_(std::move(calls)) {
    read();
}

void StoreNameCubit::read() {
    operations_.enqueue(
        "read the store's name",
        [this](const OperationQueue::Handle& op) {
            // The job holds its own pointer to the store service, so it does not touch this
            // object; a store without a name reads as empty text.
            calls_.run([stores = services_.stores] { return stores->getCurrent().nameRM.value_or(std::string()); },
                       op.finish([this](std::string name) {
                           StoreNameState next = state();
                           next.name = std::move(name);
                           next.outcome = next.outcome.next();
                           emit(std::move(next));
                       }),
                       op.failure());
        },
        [this](std::exception_ptr error) {
            debugLog()->warn("the store's name was not read: {}", describeFailure(error));
            StoreNameState next = state();
            next.outcome = next.outcome.next(failureMessage(error));
            emit(std::move(next));
        });
}

}  // namespace pos
